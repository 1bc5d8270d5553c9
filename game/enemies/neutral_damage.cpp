/*
 * Sorts whatever enters the trigger by tag and sends the damage by the matching route: the current
 * run for the player, IDamageable for enemies and the summon. The two operations registered by
 * name switch the zone off and spawn its effect.
 */
#include "game/enemies/neutral_damage.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/combat/i_damageable.hpp"
#include "game/names.hpp"
#include "game/player/i_player_run.hpp"

namespace game {

// Each string is the key its method is registered under, so renaming one breaks callers that use
// the old name.
void NeutralDamage::DeclareOperations(engine::Operations<NeutralDamage>& ops) {
    ops.Add<&NeutralDamage::DeactiveSelf>("DeactiveSelf");
    ops.Add<&NeutralDamage::ShowParticalEffect>("ShowParticalEffect");
}

void NeutralDamage::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    // Each test on its own; a target without the component it needs is skipped.
    if (go->CompareTag(names::kPlayerTag))
        if (IPlayerRun* run = IPlayerRun::Current()) run->DamagePlayer(damageValue);
    if (go->CompareTag(names::kEnemyTag))
        if (IDamageable* enemy = go->GetComponent<IDamageable>())
            enemy->TakeDamage({damageValue * kEnemyFactor, damageElement, false, shouldKnockBack});
    // Passes the damage alone, so the zone's element and knockback setting do not reach the
    // summon.
    if (go->CompareTag("PlayerSummon"))
        if (IDamageable* decoy = go->GetComponent<IDamageable>()) decoy->TakeDamage({damageValue});
}

void NeutralDamage::DeactiveSelf() { gameObject()->SetActive(false); }

void NeutralDamage::ShowParticalEffect() {
    if (const engine::GameObject* effect = particalEffect.Get())
        engine::Instantiate(effect, transform().position(), engine::Rotation{});
}

}  // namespace game
