#pragma once
// The aiming stick (bottom right): its direction aims the normal attack and the charged beam, and
// isAttacking tells the attack that the player is aiming by hand.
#include "game/player/input/virtual_joystick.hpp"

namespace game {

class VirtualNormalAttackJoystick : public engine::ComponentT<VirtualNormalAttackJoystick, VirtualJoystick> {
public:
    bool isAttacking = false;  // the stick is deflected

protected:
    void InputChanged() override;
};

}  // namespace game
