#pragma once
// A sound: 16-bit mono PCM at 44100 Hz, synthesized at load (see audio_synth.hpp) or made in code.
// Clips are shared (std::shared_ptr) between the bank, templates and components; a clip is identified by
// its address, so two plays of "the same clip" are plays of the same object. The OpenAL buffer is made
// the first time a clip is played on a device and freed with the clip or the device, whichever goes first.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    int sampleRate() const { return kSampleRate; }
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }  // seconds

    // Largest absolute sample as a fraction of full scale (0..1), and the same in dBFS (-inf when silent).
    float Peak() const;
    float PeakDb() const;

    // 16-bit mono RIFF/WAVE, for listening to and measuring the synthesized sounds outside the game.
    bool WriteWav(const std::filesystem::path& path) const;

private:
    friend class AudioSystem;
    std::string name_;
    std::vector<int16_t> samples_;
    // Set by the AudioSystem that uploaded the samples (0 = not on any device).
    mutable unsigned buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;
};

}  // namespace engine
