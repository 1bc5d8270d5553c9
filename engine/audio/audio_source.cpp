/*
 * Ties a component's life to the audio system that plays its clip. Enabling looks up the system
 * and registers; disabling stops and unregisters. The device handle can outlive that link, so
 * teardown finds its owner through the device instead.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AudioSource::~AudioSource() {
    if (system_) system_->Unregister(this);
    if (alSource_) {
        if (AudioSystem* s = AudioSystem::LiveSystem(alDevice_)) s->DeleteSource(*this);
    }
}

void AudioSource::OnEnable() {
    system_ = AudioSystem::Get();
    if (!system_) {
        static bool warned = false;
        if (!warned) log::Warning("audio: an AudioSource is used in a world without an AudioSystem; it stays silent");
        warned = true;
        return;
    }
    system_->Register(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (!system_) return;
    // Stopping needs the system pointer, so it is cleared last.
    system_->StopSource(*this);
    system_->Unregister(this);
    system_ = nullptr;
}

void AudioSource::OnDestroy() {
    if (system_) {
        system_->Unregister(this);
        system_->DeleteSource(*this);
        // Cleared so that the destructor does not unregister a second time.
        system_ = nullptr;
    } else if (AudioSystem* s = AudioSystem::LiveSystem(alDevice_)) {
        // Reached when the component was disabled before: system_ is null by then, yet a handle
        // may remain on a live device.
        s->DeleteSource(*this);
    }
}

void AudioSource::Play() {
    if (!clip || !system_ || !isActiveAndEnabled()) return;
    system_->PlaySource(*this);
}

void AudioSource::Stop() {
    if (system_) system_->StopSource(*this);
    playing_ = false;
}

bool AudioSource::isPlaying() const { return system_ && system_->SourcePlaying(*this); }

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!system_ || !isActiveAndEnabled()) return;
    // Each volume is clamped before multiplying, so an excessive scale cannot make up for a low
    // volume.
    const float gain = AudioSystem::ClampVolume(volume) * AudioSystem::ClampVolume(volumeScale);
    const float p = AudioSystem::ClampPitch(pitch);
    system_->Record(oneShot, gain, p, PlayKind::OneShot);
    if (spatial) {
        // The position is read once, at the moment of the call.
        const Vec3 at = transform().position();
        system_->StartVoice(oneShot, gain, p, &at);
    } else {
        system_->StartVoice(oneShot, gain, p, nullptr);
    }
}

}  // namespace engine
