/*
 * Common steps of the reaction areas: the spawn fixes the damage, trigger handlers filter
 * colliders through EnteringEnemy, and reset operations end in ReturnToPoolOrHide.
 */
#include "game/elements/reaction_effect_attack.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/names.hpp"
#include "game/pooling/pool_manager.hpp"

namespace game {

void ReactionEffectAttack::OnObjectSpawn() {
    // The pool's switching-on ran the enable step already; the spawn runs it once more.
    GeneralAttackFromPlayer::OnEnable();
    // Level 1 adds nothing; a base of 10 at level 5 gives 10 + 4 = 14.
    levelAdjustedDamage = fixedBaseDMG + float(CurrentRunLevel() - 1);
}

IDamageable* ReactionEffectAttack::EnteringEnemy(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(names::kEnemyTag)) return nullptr;
    // A tagged object without the component also yields null, so callers need one check.
    return other->gameObject()->GetComponent<IDamageable>();
}

void ReactionEffectAttack::ReturnToPoolOrHide() {
    if (PoolManager* pool = PoolManager::Instance.Get()) pool->ReturnToPool(gameObject());
    else gameObject()->SetActive(false);
}

}  // namespace game
