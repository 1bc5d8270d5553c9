#pragma once
// The root component of every player character: movement from the stick, the dash and its after-images,
// the sprite's facing and the death pose.
#include "engine/core/component.hpp"

namespace game {

class PlayerMovementController : public engine::ComponentT<PlayerMovementController> {
public:
};

}  // namespace game
