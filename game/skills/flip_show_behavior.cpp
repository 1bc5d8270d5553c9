/*
 * Sets the animator object's rotation to a default-constructed one when the state exits.
 */
#include "game/skills/flip_show_behavior.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void FlipShowBehavior::OnStateExit(engine::Animator& animator) {
    animator.gameObject()->transform().SetRotation(engine::Rotation{});
}

}  // namespace game
