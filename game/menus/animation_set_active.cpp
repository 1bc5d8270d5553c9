/*
 * Registers its switch-off method as an operation under a fixed name, so content can call it by
 * that name.
 */
#include "game/menus/animation_set_active.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void AnimationSetActive::DeclareOperations(engine::Operations<AnimationSetActive>& ops) {
    ops.Add<&AnimationSetActive::SetSelfActiveFalse>("SetSelfActiveFalse");
}

void AnimationSetActive::SetSelfActiveFalse() { gameObject()->SetActive(false); }

}  // namespace game
