#include "game/audio/sfx_player.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace game {

void SFXPlayer::Awake() {
    if (!engine::ClaimKeepFirst(instance, this, true)) return;
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (!audioSource) engine::log::Warning("SFXPlayer: no AudioSource on its object; sound effects stay silent.");
}

// The saved setting applies from the first effect on, before any slider is touched.
void SFXPlayer::Start() { sfxVolume = engine::AudioSystem::ClampVolume(Stats().sfxVolume); }

void SFXPlayer::UpdateVolume() {
    if (!audioSource) return;
    // A hand-edited save may hold any number; the stats keep it, the sound gets 0..1.
    sfxVolume = engine::AudioSystem::ClampVolume(Stats().sfxVolume);
}

void SFXPlayer::PlaySound(const SoundClip& clip) {
    if (!clip) return;
    float now = engine::Time::unscaledTime();
    auto [it, first] = lastPlayedTime.try_emplace(clip, now);
    if (!first) {
        if (now - it->second < soundCooldown) return;  // dropped, not delayed
        it->second = now;
    }
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->pitch = engine::Random::Range(kMinPitch, kMaxPitch);
    source->PlayOneShot(*clip, sfxVolume);
}

PlayerBaseStats& SFXPlayer::Stats() const { return StatsOr(PBS); }

}  // namespace game
