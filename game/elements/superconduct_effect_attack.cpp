#include "game/elements/superconduct_effect_attack.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/pooling/pool_manager.hpp"

namespace game {

void SuperconductEffectAttack::DeclareOperations(engine::Operations<SuperconductEffectAttack>& ops) {
    ops.Add<&SuperconductEffectAttack::ResetSuperconductEffect>("ResetSuperconductEffect");
}

void SuperconductEffectAttack::OnObjectSpawn() {
    GeneralAttackFromPlayer::OnEnable();
    levelAdjustedDamage = fixedBaseDMG + float(CurrentRunLevel() - 1);
}

void SuperconductEffectAttack::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Enemy")) return;
    BasicEnemy* enemy = other->gameObject()->GetComponent<BasicEnemy>();
    if (!enemy) return;
    // The burst's own hit lands before the weakening.
    enemy->TakeDamage(levelAdjustedDamage, attackElement, false, false);
    enemy->physicalDmgResistance = physicalResistanceReduction;
}

void SuperconductEffectAttack::ResetSuperconductEffect() {
    if (PoolManager* pool = PoolManager::Instance.Get()) pool->ReturnToPool(gameObject());
    else gameObject()->SetActive(false);
}

}  // namespace game
