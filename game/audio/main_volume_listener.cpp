/*
 * Each Update sends the main volume from the player's stats, clamped, to the audio module as the
 * listener volume; Awake looks that module up, and Update retries while the pointer is null.
 */
#include "game/audio/main_volume_listener.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace game {

void MainVolumeListener::Awake() {
    if (!engine::ClaimKeepFirst(Instance, this, true)) return;
    audio_ = engine::AudioSystem::Get();
}

void MainVolumeListener::Update() {
    if (!audio_) {
        audio_ = engine::AudioSystem::Get();
        if (!audio_) {
            // The lookup above repeats on each update until it succeeds, so warned_ keeps this to
            // one log line.
            if (!warned_) engine::log::Warning("MainVolumeListener: no audio module; the master volume has nothing to set.");
            warned_ = true;
            return;
        }
    }
    const PlayerBaseStats& stats = StatsOr(PBS);
    // The stats keep whatever the save held; the listener gets 0..1.
    audio_->SetListenerVolume(engine::AudioSystem::ClampVolume(stats.mainVolume));
}

}  // namespace game
