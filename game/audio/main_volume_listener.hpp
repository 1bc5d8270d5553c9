#pragma once
// Applies the master volume to all sound, every frame, so a settings change is heard in the next frame.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class AudioSystem;
}

namespace game {

class PlayerBaseStats;

class MainVolumeListener : public engine::ComponentT<MainVolumeListener> {
public:
    static inline engine::Ref<MainVolumeListener> Instance;

    PlayerBaseStats* PBS = nullptr;  // SharedStats() when the content leaves it unset

    void Awake() override;
    void Update() override;

private:
    engine::AudioSystem* audio_ = nullptr;  // resolved once; the module lives as long as the world
    bool warned_ = false;
};

}  // namespace game
