#include "game/menus/volume_manager.hpp"

#include "engine/core/log.hpp"
#include "game/audio/music_player.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace game {

PlayerBaseStats& VolumeManager::Stats() const { return StatsOr(PBS); }

void VolumeManager::ShowStoredVolumes() {
    PlayerBaseStats& s = Stats();
    if (auto* slider = mainVolumeSlider.Get()) slider->SetValueWithoutNotify(s.mainVolume);
    if (auto* slider = musicVolumeSlider.Get()) slider->SetValueWithoutNotify(s.musicVolume);
    if (auto* slider = sfxVolumeSlider.Get()) slider->SetValueWithoutNotify(s.sfxVolume);
}

void VolumeManager::OnEnable() {
    // The pause panel's settings page stays built between showings while the volumes may have been
    // changed elsewhere (the title's page, a loaded save): it shows what is stored each time.
    if (mainChanged_.Active() || musicChanged_.Active() || sfxChanged_.Active()) ShowStoredVolumes();
}

void VolumeManager::Start() {
    ShowStoredVolumes();
    // Listening only now keeps the initial placement from storing anything.
    if (auto* slider = mainVolumeSlider.Get())
        mainChanged_ = {slider->onValueChanged, [this](float v) { HandleMainVolumeChanged(v); }};
    if (auto* slider = musicVolumeSlider.Get())
        musicChanged_ = {slider->onValueChanged, [this](float v) { HandleMusicVolumeChanged(v); }};
    if (auto* slider = sfxVolumeSlider.Get())
        sfxChanged_ = {slider->onValueChanged, [this](float v) { HandleSFXVolumeChanged(v); }};
}

void VolumeManager::OnDisable() {
    Stats().SaveStats();
    engine::log::Info("Save");
}

void VolumeManager::HandleMainVolumeChanged(float value) { Stats().mainVolume = value; }

void VolumeManager::HandleMusicVolumeChanged(float value) {
    Stats().musicVolume = value;
    if (MusicPlayer* music = MusicPlayer::instance.Get()) music->UpdateVolume();
}

void VolumeManager::HandleSFXVolumeChanged(float value) {
    Stats().sfxVolume = value;
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->UpdateVolume();
}

void VolumeManager::OnSliderEditedHintSound() {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(valueChangeHintSound);
}

}  // namespace game
