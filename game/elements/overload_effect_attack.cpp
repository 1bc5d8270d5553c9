#include "game/elements/overload_effect_attack.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/pooling/pool_manager.hpp"

namespace game {

void OverloadEffectAttack::DeclareOperations(engine::Operations<OverloadEffectAttack>& ops) {
    ops.Add<&OverloadEffectAttack::ResetOverloadEffect>("ResetOverloadEffect");
}

void OverloadEffectAttack::OnObjectSpawn() {
    // The pool's switching-on ran the enable step already; the spawn runs it once more.
    GeneralAttackFromPlayer::OnEnable();
    levelAdjustedDamage = fixedBaseDMG + float(CurrentRunLevel() - 1);
}

void OverloadEffectAttack::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Enemy")) return;
    BasicEnemy* enemy = other->gameObject()->GetComponent<BasicEnemy>();
    if (!enemy) return;
    if (enemy->isInterruptionResisted) {
        enemy->TakeDamage(levelAdjustedDamage, attackElement, false, false);
        return;
    }
    enemy->TakeDamage(levelAdjustedDamage, attackElement, false, true);
    if (engine::Rigidbody2D* body = other->attachedRigidbody()) ApplyKnockBack(other, body);
}

void OverloadEffectAttack::ResetOverloadEffect() {
    if (PoolManager* pool = PoolManager::Instance.Get()) pool->ReturnToPool(gameObject());
    else gameObject()->SetActive(false);
}

}  // namespace game
