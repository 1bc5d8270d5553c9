/*
 * Derives isAttacking from the input vector: true from a length of 1e-5 upwards.
 */
#include "game/player/input/virtual_normal_attack_joystick.hpp"

namespace game {

void VirtualNormalAttackJoystick::InputChanged() { isAttacking = inputVector.SqrLength() >= 1e-10f; }

}  // namespace game
