#pragma once
// The movement stick (bottom left). The character reads its inputVector every frame and walks at full
// speed in its direction for any deflection.
#include "game/player/input/virtual_joystick.hpp"

namespace game {

class VirtualMovementJoystick : public engine::ComponentT<VirtualMovementJoystick, VirtualJoystick> {};

}  // namespace game
