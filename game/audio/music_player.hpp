#pragma once
// Plays one looping music clip per scene, chosen by the scene's name from an authored table, and
// crossfades on each scene load: the playing clip fades out over 1.5 s of game time, the new one
// starts from its beginning and fades in over another 1.5 s. A scene without an entry keeps the music.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "game/audio/scene_music_clip.hpp"

namespace game {

class PlayerBaseStats;

class MusicPlayer : public engine::ComponentT<MusicPlayer> {
public:
    static inline engine::Ref<MusicPlayer> instance;

    engine::Ref<engine::AudioSource> audioSource;  // taken from its own object when created
    std::vector<SceneMusicClip> sceneMusicClips;
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when the content leaves it unset
    engine::RuntimeOnly<std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>>> musicClips;  // from the table, when created

    static constexpr float kFadeDuration = 1.5f;

    void Awake() override;

    // Fades to the scene's clip, if the table has one.
    void PlayMusic(const std::string& sceneName);
    // Sets the music source's volume to the saved music volume (the settings slider calls it).
    void UpdateVolume();

private:
    engine::Routine FadeMusic(std::shared_ptr<engine::AudioClip> clip, float duration);
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    // The saved music volume as the sound gets it (0..1); read anew at every fade step.
    float MusicVolume() const;
    PlayerBaseStats& Stats() const;

    engine::Subscription<engine::Scene&, engine::LoadSceneMode> sceneLoadedHook_;
};

}  // namespace game
