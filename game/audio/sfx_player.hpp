#pragma once
// Plays the game's short sound effects on one source. A burst of identical events (forty coins at once)
// is heard as one sound: each clip has a cooldown on unscaled time, so it also works while the game is
// paused. Every play gets a slightly random pitch so repeated sounds do not grate.
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class PlayerBaseStats;

// A sound field of a component: null means nothing plays.
using SoundClip = std::shared_ptr<engine::AudioClip>;

class SFXPlayer : public engine::ComponentT<SFXPlayer> {
public:
    static inline engine::Ref<SFXPlayer> instance;

    engine::Ref<engine::AudioSource> audioSource;  // taken from its own object when created
    float sfxVolume = 1;
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when the content leaves it unset
    // When each clip was last played, in seconds of unscaled time. Keyed by the clip itself, so one clip
    // played from two places shares one cooldown and two clips never block each other.
    std::unordered_map<SoundClip, float> lastPlayedTime;
    float soundCooldown = 0.1f;

    static constexpr float kMinPitch = 0.9f;
    static constexpr float kMaxPitch = 1.1f;

    void Awake() override;
    void Start() override;

    // Plays the clip once over whatever is playing, unless the same clip played less than soundCooldown ago.
    void PlaySound(const SoundClip& clip);
    // Takes the effect volume over from the stats (the settings slider calls it).
    void UpdateVolume();
    float GetSfxVolume() const { return sfxVolume; }

private:
    PlayerBaseStats& Stats() const;
};

}  // namespace game
