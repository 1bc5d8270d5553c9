/*
 * Scene loads drive the music: the hook set in Awake passes the scene's name to PlayMusic, which
 * looks up a clip and starts FadeMusic as a routine. The routine advances one step per frame,
 * fading out and then in. UpdateVolume writes the saved volume at once, so during a fade the next
 * step overwrites it.
 */
#include "game/audio/music_player.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace game {

void MusicPlayer::Awake() {
    // A failed claim returns before the hook is set, so that instance does not react to scene
    // loads.
    if (!engine::ClaimKeepFirst(instance, this, true)) return;
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (auto* source = audioSource.Get()) source->playOnAwake = false;
    else engine::log::Warning("MusicPlayer: no AudioSource on its object; the music stays silent.");
    // A later row for the same scene replaces an earlier one.
    for (const SceneMusicClip& row : sceneMusicClips) musicClips[row.sceneName] = row.clip;
    sceneLoadedHook_ = {engine::world().sceneLoaded,
                        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); }};
}

void MusicPlayer::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) { PlayMusic(scene.name()); }

void MusicPlayer::PlayMusic(const std::string& sceneName) {
    auto it = musicClips.find(sceneName);
    if (it == musicClips.end()) return;
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    if (!source->enabled()) source->SetEnabled(true);
    // An earlier fade that is still running is left to finish; the newest one sets the volume last.
    StartRoutine(FadeMusic(it->second, kFadeDuration));
}

engine::Routine MusicPlayer::FadeMusic(std::shared_ptr<engine::AudioClip> clip, float duration) {
    engine::AudioSource* source = audioSource.Get();
    if (!source) co_return;
    if (source->isPlaying()) {
        // At t = 0.75 of 1.5 the factor is 1 - 0.5, half the saved volume.
        for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
            source->volume = MusicVolume() * (1 - std::min(1.f, t / duration));
            co_await engine::NextFrame();
        }
        source->Stop();
    }
    // The same clip as the one playing starts again from its beginning.
    source->clip = std::move(clip);
    source->Play();
    // t starts at 0, so the new clip is set to zero volume right after Play, before the first
    // wait.
    for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
        source->volume = MusicVolume() * std::min(1.f, t / duration);
        co_await engine::NextFrame();
    }
    // The loop's last step has t below duration and so a factor below 1; this sets the full
    // volume.
    source->volume = MusicVolume();
}

void MusicPlayer::UpdateVolume() {
    if (auto* source = audioSource.Get()) source->volume = MusicVolume();
}

float MusicPlayer::MusicVolume() const { return engine::AudioSystem::ClampVolume(Stats().musicVolume); }

PlayerBaseStats& MusicPlayer::Stats() const { return StatsOr(PBS); }

}  // namespace game
