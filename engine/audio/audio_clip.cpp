/*
 * Holds the samples of one sound, measures their peak and writes them out as a WAV file.
 */
#include "engine/audio/audio_clip.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/audio/audio_system.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (buffer_ != 0) AudioSystem::ReleaseClipBuffer(*this);
}

float AudioClip::Peak() const {
    int peak = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.f;
}

float AudioClip::PeakDb() const {
    float p = Peak();
    // A peak of 0.5 gives about -6 dB; zero is handled apart because it has no logarithm.
    return p > 0.f ? 20.f * std::log10(p) : -INFINITY;
}

namespace {
// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::ofstream& f, uint16_t v) {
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
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    f.write("RIFF", 4);
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kSampleRate);
    Put32(f, kSampleRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (int16_t s : samples_) Put16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

}  // namespace engine
