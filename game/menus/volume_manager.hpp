#pragma once
// Binds the settings page's three volume sliders to the saved volumes. A slider acts at once (the
// playing music follows its slider); the volumes reach the save file when the page closes.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

class PlayerBaseStats;

class VolumeManager : public engine::ComponentT<VolumeManager> {
public:
    engine::Ref<engine::Slider> mainVolumeSlider;
    engine::Ref<engine::Slider> musicVolumeSlider;
    engine::Ref<engine::Slider> sfxVolumeSlider;
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when left unset
    SoundClip valueChangeHintSound;

    void OnEnable() override;
    void Start() override;
    // Closing the page (or leaving its tab, or the scene unloading) writes the volumes to the save.
    void OnDisable() override;

    void HandleMainVolumeChanged(float value);
    void HandleMusicVolumeChanged(float value);
    void HandleSFXVolumeChanged(float value);
    void OnSliderEditedHintSound();

private:
    PlayerBaseStats& Stats() const;
    // Puts the sliders at the stored volumes without storing anything.
    void ShowStoredVolumes();
    engine::Subscription<float> mainChanged_, musicChanged_, sfxChanged_;
};

}  // namespace game
