/*
 * Exposes two named operations that pass an animation's events on to the enemy components
 * referenced here; each reference is resolved at the call, so an enemy already gone is skipped.
 */
#include "game/enemies/on_enemy_die_event.hpp"

#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_large_fyrel_slime.hpp"

namespace game {

void OnEnemyDieEvent::DeclareOperations(engine::Operations<OnEnemyDieEvent>& ops) {
    ops.Add<&OnEnemyDieEvent::OnEnemyDie>("OnEnemyDie");
    ops.Add<&OnEnemyDieEvent::StartExplosion>("StartExplosion");
}

void OnEnemyDieEvent::OnEnemyDie() {
    if (BasicEnemy* enemy = targetEnemy.Get()) enemy->OnEnemyDie();
}

void OnEnemyDieEvent::StartExplosion() {
    if (EnemyLargeFyrelSlime* slime = explosionEnemy.Get()) slime->Explode();
}

}  // namespace game
