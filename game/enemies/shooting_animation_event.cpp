/*
 * Forwards the event registered as "DoShooting" to the shooters that are set; the two references
 * are tested independently, so with both set both release a volley.
 */
#include "game/enemies/shooting_animation_event.hpp"

#include "game/enemies/ranged_enemy.hpp"
#include "game/enemies/ranged_shield_enemy.hpp"

namespace game {

void ShootingAnimationEvent::DeclareOperations(engine::Operations<ShootingAnimationEvent>& ops) {
    ops.Add<&ShootingAnimationEvent::DoShooting>("DoShooting");
}

void ShootingAnimationEvent::DoShooting() {
    if (RangedEnemy* enemy = thisEnemy.Get()) enemy->ShootProjectiles();
    if (RangedShieldEnemy* enemy = thisRangedShieldEnemy.Get()) enemy->ShootProjectiles();
}

}  // namespace game
