#pragma once
// Keeps a floor that repeats every `period` world units under the camera. The floor moves only in
// whole periods, so each tile lands where an identical one lay and the ground never seems to move;
// the player may walk as far as they like and the view never runs off the floor's edge.
#include "engine/core/component.hpp"

namespace game {

class GroundFollower : public engine::ComponentT<GroundFollower> {
public:
    float period = 20.f;  // world units after which the floor's pattern repeats

    void Update() override;
};

}  // namespace game
