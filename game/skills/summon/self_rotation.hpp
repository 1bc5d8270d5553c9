#pragma once
// Spins its object about its own centre (local z, counter-clockwise as the camera sees it) at a fixed
// rate of game time, so it stands still while the game is paused. Summon templates may carry it.
#include "engine/core/component.hpp"

namespace game {

class SelfRotation : public engine::ComponentT<SelfRotation> {
public:
    float selfRotationSpeed = 100;  // degrees per second of game time

    void Update() override;
};

}  // namespace game
