#pragma once
// A sound: 16-bit mono PCM at 44100 Hz, synthesized (see audio_synth.hpp) or made in code.
// Clips are shared (std::shared_ptr) between the bank, templates and components; a clip is identified by
// its address, so two plays of "the same clip" are plays of the same object. The OpenAL buffer is made
// the first time a clip is played on a device and freed with the clip or the device, whichever goes first.
//
// A deferred clip knows its length at once but makes its samples later: a music track takes a tenth of a
// second or more to synthesize, which must not hold up the first frame and is never needed without an
// audio device. The AudioSystem that first plays it on a device has it synthesized on a worker thread
// and starts it when it is ready; anyone else reading the samples has them made on the spot.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<int16_t> samples);
    // Deferred: `make` gives the samples (exactly `sampleCount` of them) when they are first needed.
    // It may run on a worker thread, so it must own what it reads.
    AudioClip(std::string name, size_t sampleCount, std::function<std::vector<int16_t>()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Makes a deferred clip's samples now (waiting for a synthesis under way) if they are not there yet.
    const std::vector<int16_t>& samples() const;
    // Whether the samples are there, without making them (takes over a finished background synthesis).
    bool ready() const;
    int sampleRate() const { return kSampleRate; }
    float length() const { return static_cast<float>(sampleCount_) / kSampleRate; }  // seconds

    // Largest absolute sample as a fraction of full scale (0..1), and the same in dBFS (-inf when silent).
    float Peak() const;
    float PeakDb() const;

    // 16-bit mono RIFF/WAVE, for listening to and measuring the synthesized sounds outside the game.
    bool WriteWav(const std::filesystem::path& path) const;

private:
    friend class AudioSystem;
    struct Synthesis;
    // Starts a deferred clip's synthesis on a new thread, once; the caller joins it. Not joinable when
    // there is nothing to make or it was started before.
    std::thread SynthesizeInBackground() const;
    // Moves a finished synthesis's samples in (the clip's own thread only).
    void TakeSynthesis() const;

    std::string name_;
    mutable std::vector<int16_t> samples_;
    mutable size_t sampleCount_ = 0;  // 0 after a synthesis that failed
    // Until the samples are in: the work and its result, shared with the worker that makes them.
    mutable std::shared_ptr<Synthesis> synthesis_;
    // Set by the AudioSystem that uploaded the samples (0 = not on any device).
    mutable unsigned buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;
};

}  // namespace engine
