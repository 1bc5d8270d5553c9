/*
 * Passes both ends of a slider press to the volume manager for its hint sound; without one, only
 * the log lines remain.
 */
#include "game/menus/slider_sound_effect.hpp"

#include "engine/core/log.hpp"
#include "game/menus/volume_manager.hpp"

namespace game {

void SliderSoundEffect::OnPointerDown(const engine::PointerData&) {
    if (VolumeManager* v = volumeManager.Get()) v->OnSliderEditedHintSound();
    engine::log::Info("EnterSlider");
}

void SliderSoundEffect::OnPointerUp(const engine::PointerData&) {
    if (VolumeManager* v = volumeManager.Get()) v->OnSliderEditedHintSound();
    engine::log::Info("LeaveSlider");
}

}  // namespace game
