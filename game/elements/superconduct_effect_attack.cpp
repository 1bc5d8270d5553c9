/*
 * Hits each entering enemy with the damage fixed at spawn, then weakens it against Physical, until
 * the animation's last event ends the burst.
 */
#include "game/elements/superconduct_effect_attack.hpp"

#include "game/combat/i_damageable.hpp"

namespace game {

void SuperconductEffectAttack::DeclareOperations(engine::Operations<SuperconductEffectAttack>& ops) {
    ops.Add<&SuperconductEffectAttack::ResetSuperconductEffect>("ResetSuperconductEffect");
}

void SuperconductEffectAttack::OnTriggerEnter2D(engine::Collider2D* other) {
    IDamageable* enemy = EnteringEnemy(other);
    if (!enemy) return;
    // The burst's own hit lands before the weakening.
    enemy->TakeDamage({levelAdjustedDamage, attackElement, false, false});
    // At 0.75, a later Physical hit of 30 counts as 30 / 0.75 = 40.
    enemy->SetPhysicalDivisor(physicalResistanceReduction);
}

void SuperconductEffectAttack::ResetSuperconductEffect() { ReturnToPoolOrHide(); }

}  // namespace game
