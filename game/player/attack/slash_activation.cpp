/*
 * Deals the melee hit while the slash object is switched on. Activation refreshes the element,
 * trigger contacts deal damage and push, and the animation's events play the sound, add the extra
 * slashes and end the slash. PlayerMeleeAtt only switches the object on, so without the Inactive
 * event it would stay on and later attacks would not restart it.
 */
#include "game/player/attack/slash_activation.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/combat/i_damageable.hpp"
#include "game/names.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace game {

// The animation's events find these methods by the strings, which must stay equal to the names
// stored in the animation.
void SlashActivation::DeclareOperations(engine::Operations<SlashActivation>& ops) {
    ops.Add<&SlashActivation::PlayAttackSound>("PlayAttackSound");
    ops.Add<&SlashActivation::AddAttackCount>("AddAttackCount");
    ops.Add<&SlashActivation::Inactive>("Inactive");
}

PlayerBaseStats& SlashActivation::Stats() const { return StatsOr(PBS); }

// The traveller's element can change during play, so it is read again at each activation. Other
// characters keep the authored element and colour.
void SlashActivation::OnEnable() {
    if (!isTravellerAtt) return;
    attackElement = Stats().travellerCurrentElement;
    if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>())
        sprite->color = Stats().travellerCurrentAttElementColor;
}

void SlashActivation::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    engine::GameObject* go = other->gameObject();
    IDamageable* enemy = go->GetComponent<IDamageable>();
    engine::Rigidbody2D* body = other->attachedRigidbody();
    // The body is required because its mass sets the push distance. An enemy that resists
    // interruption takes neither damage nor push from this slash.
    if (!enemy || !body || enemy->IsInterruptionResisted()) return;

    const PlayerBaseStats& stats = Stats();
    // The roll comes first, then the damage.
    const bool isCrit = GeneralAttackFromPlayer::RollCrit(stats);
    float damage = GeneralAttackFromPlayer::StatDamage(stats, damageMultiplierType, damageMultiplier);
    damage = GeneralAttackFromPlayer::ApplyCritFactor(stats, damage, isCrit);
    enemy->TakeDamage({damage, attackElement, isCrit, shouldKnockBack});
    ++hits_.value;
    if (PlayerBaseAtt::LogAttacks())
        engine::log::Info("Slash hit " + go->name() + " for " + std::to_string(damage) + (isCrit ? " (critical)" : ""));

    // Every hit pushes, whatever shouldKnockBack asks of the enemy's own state.
    engine::Vec2 origin = playerMeleeAtt ? playerMeleeAtt->transform().position().xy() : transform().position().xy();
    // The push starts from the melee attack rather than the slash, so enemies move away from the
    // attack's centre whichever side of the slash they touched. The slash's own position serves
    // when no attack is linked.
    GeneralAttackFromPlayer::PushAway(go->transform(), origin, CalculateKnockBackDistance(body->mass()), knockBackDuration);
}

void SlashActivation::AddAttackCount() {
    PlayerMeleeAtt* melee = playerMeleeAtt.Get();
    if (!melee) return;
    // The amount is read when the event fires, so a skill gained in mid-swing can still count for
    // this slash.
    const int amount = melee->extraAttackAmount;
    // An amount outside 1 to 3 adds nothing at all: 4 is not cut down to 3.
    if (amount < 1 || amount > 3) return;
    const int available = static_cast<int>(extraAttacks.size());
    if (amount > available && !warnedExtra_.value) {
        warnedExtra_ = true;
        engine::log::Warning("SlashActivation: " + std::to_string(amount) + " extra slashes asked for but only " +
                             std::to_string(available) + " authored; showing " + std::to_string(available) + ".");
    }
    // An amount of 3 with two authored slashes switches on those two. An empty entry is passed
    // over, not replaced by a later one.
    for (int i = 0; i < std::min(amount, available); ++i)
        if (engine::GameObject* extra = extraAttacks[static_cast<size_t>(i)].Get()) extra->SetActive(true);
}

void SlashActivation::PlayAttackSound() {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(attackSound);
}

// Switching off is what lets the next attack activate the slash anew and run OnEnable again.
void SlashActivation::Inactive() { gameObject()->SetActive(false); }

}  // namespace game
