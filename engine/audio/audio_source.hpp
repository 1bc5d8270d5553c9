#pragma once
// A sound source on an object: plays its clip (once or looping, as music does) at its volume and pitch,
// and plays overlapping one-shots of any clip through the AudioSystem's voices. A spatial source is
// heard from its object's position; the default is a 2D source, heard in the centre wherever it is.
// Settings are plain fields: changes reach OpenAL at the end of the frame (or at once on Play).
// A copy (instantiate) takes the settings and the clip, never the OpenAL source, and is not playing.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/runtime_only.hpp"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.f;  // 0..1 where it reaches OpenAL; any value may be stored
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;  // play the clip whenever the component is enabled
    bool spatial = false;

    // Starts the clip from its beginning (restarting it if it plays). Nothing without a clip or while
    // the component is not active and enabled.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays the clip once over whatever this source plays, at volume x volumeScale and this pitch.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    RuntimeOnly<AudioSystem*> system_ = nullptr;  // while enabled
    RuntimeOnly<unsigned> alSource_ = 0u;         // made on the first Play on a device
    RuntimeOnly<uint64_t> alDevice_ = uint64_t(0);
    RuntimeOnly<int> slot_ = -1;                  // index in the system's list of enabled sources
    RuntimeOnly<bool> playing_ = false;
    RuntimeOnly<bool> waiting_ = false;           // playing, but its deferred clip is still being made
    RuntimeOnly<double> silentEnd_ = 0.0;         // without a device: when the clip would end
};

}  // namespace engine
