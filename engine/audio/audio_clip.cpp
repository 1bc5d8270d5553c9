/*
 * Holds a sound's samples, or the job that will make them, and measures or exports them. A
 * deferred clip keeps a Synthesis until it is run, either on a worker thread or by the first call
 * to samples(), and TakeSynthesis then moves the result in. A null synthesis_ therefore means the
 * samples are final. Const readers can trigger this change, so they belong on the clip's own
 * thread.
 */
#include "engine/audio/audio_clip.hpp"

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

namespace engine {

// The worker reads only `make` (which owns its input) and writes only the result under the lock; the
// clip's own thread takes the result over once `finished` is set. `started` belongs to the clip's thread.
struct AudioClip::Synthesis {
    std::function<std::vector<int16_t>()> make;
    bool started = false;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<int16_t> result;
    std::string error;

    void Run() {
        std::vector<int16_t> out;
        std::string failure;
        try {
            // Runs outside the lock, so ready() can poll without waiting for the whole synthesis.
            out = make();
        } catch (const std::exception& e) {
            // An exception escaping a thread would end the process, so its text is kept and logged
            // later by TakeSynthesis.
            failure = e.what();
        }
        std::lock_guard<std::mutex> lock(mutex);
        result = std::move(out);
        error = std::move(failure);
        finished = true;
        done.notify_all();
    }
};

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)), sampleCount_(samples_.size()) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)), sampleCount_(sampleCount), synthesis_(std::make_shared<Synthesis>()) {
    synthesis_->make = std::move(make);
}

AudioClip::~AudioClip() {
    // 0 means the clip was never uploaded or holds no buffer now.
    if (buffer_ != 0) AudioSystem::ReleaseClipBuffer(*this);
}

std::thread AudioClip::SynthesizeInBackground() const {
    if (!synthesis_ || synthesis_->started) return {};
    synthesis_->started = true;
    // The worker holds the shared state, so the clip may go first.
    return std::thread([job = synthesis_] { job->Run(); });
}

void AudioClip::TakeSynthesis() const {
    // Needs a job that has been started, or the wait below would not end. Moving the pointer out
    // makes synthesis_ null, so the result is taken over once.
    std::shared_ptr<Synthesis> job = std::move(synthesis_);
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        job->done.wait(lock, [&] { return job->finished; });
        samples_ = std::move(job->result);
    }
    if (!job->error.empty()) {
        log::Error("audio: \"" + name_ + "\" could not be synthesized (" + job->error + "); it stays silent");
    } else if (samples_.size() != sampleCount_) {
        log::Error("audio: \"" + name_ + "\" came out " + std::to_string(samples_.size()) + " samples long instead of " +
                   std::to_string(sampleCount_) + "; it stays silent");
        samples_.clear();
    }
    // Makes length() report 0 for a clip that stays silent.
    if (samples_.empty()) sampleCount_ = 0;
}

bool AudioClip::ready() const {
    if (!synthesis_) return true;
    if (!synthesis_->started) return false;
    {
        std::lock_guard<std::mutex> lock(synthesis_->mutex);
        // The lock is released before TakeSynthesis, which locks the same non-recursive mutex.
        if (!synthesis_->finished) return false;
    }
    TakeSynthesis();
    return true;
}

const std::vector<int16_t>& AudioClip::samples() const {
    if (synthesis_) {
        // Not started yet: make the samples on this thread. If a worker has the job, TakeSynthesis
        // waits for it instead.
        if (!synthesis_->started) {
            synthesis_->started = true;
            synthesis_->Run();
        }
        TakeSynthesis();
    }
    return samples_;
}

float AudioClip::Peak() const {
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    for (int16_t s : samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.f;
}

float AudioClip::PeakDb() const {
    float p = Peak();
    return p > 0.f ? 20.f * std::log10(p) : -INFINITY;
}

namespace {
void Put16(std::ofstream& f, uint16_t v) {
    // Low byte first, as WAV requires, whatever the byte order of the machine.
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xffff));
    Put16(f, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool AudioClip::WriteWav(const std::filesystem::path& path) const {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const std::vector<int16_t>& pcm = samples();
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the
    // data header, then the samples. 44100 samples give 88200 data bytes and 88236 here.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample.
    Put32(f, kSampleRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (int16_t s : pcm) Put16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

}  // namespace engine
