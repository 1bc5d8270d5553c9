/*
 * Turns an enemy's entry into the area into one hit, plus a push unless it resists interruption;
 * the damage was fixed at spawn.
 */
#include "game/elements/overload_effect_attack.hpp"

#include "engine/physics/collider2d.hpp"
#include "game/combat/i_damageable.hpp"

namespace game {

void OverloadEffectAttack::DeclareOperations(engine::Operations<OverloadEffectAttack>& ops) {
    ops.Add<&OverloadEffectAttack::ResetOverloadEffect>("ResetOverloadEffect");
}

void OverloadEffectAttack::OnTriggerEnter2D(engine::Collider2D* other) {
    IDamageable* enemy = EnteringEnemy(other);
    if (!enemy) return;
    if (enemy->IsInterruptionResisted()) {
        enemy->TakeDamage({levelAdjustedDamage, attackElement, false, false});
        return;
    }
    // The last flag asks the enemy for its short pause; the push is separate and needs an attached
    // body.
    enemy->TakeDamage({levelAdjustedDamage, attackElement, false, true});
    if (engine::Rigidbody2D* body = other->attachedRigidbody()) ApplyKnockBack(other, body);
}

void OverloadEffectAttack::ResetOverloadEffect() { ReturnToPoolOrHide(); }

}  // namespace game
