#pragma once
// Plays the volume page's hint sound when its slider is pressed and when it is released.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace game {

class VolumeManager;

class SliderSoundEffect : public engine::ComponentT<SliderSoundEffect>, public engine::IPointerHandler {
public:
    engine::Ref<VolumeManager> volumeManager;

    void OnPointerDown(const engine::PointerData&) override;
    void OnPointerUp(const engine::PointerData&) override;
};

}  // namespace game
