#pragma once
// The player hitbox base: every damaging area the player side puts into the world (extra slashes,
// attachment hitboxes, summons, the beam, projectiles, the reaction effects) turns the touch of an
// enemy into one call of IDamageable::TakeDamage. Damage is the chosen stat plus its run bonus, times
// damageMultiplier; a critical roll multiplies by the critical damage total. Each enemy has a 0.31 s
// cooldown (kept while the hitbox is switched off), and a continuous hitbox hits again every 0.5 s
// while the enemy stays inside. With shouldKnockBack the enemy is pushed away from the player by a
// distance that shrinks with its mass.
//
// Derived classes override only OnTriggerEnter2D (the ranged projectile, the reaction effects).
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/combat/damage_rules.hpp"
#include "game/combat/element_type.hpp"
#include "game/combat/i_damageable.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class PlayerBaseStats;
class PlayerMovementController;

class GeneralAttackFromPlayer : public engine::ComponentT<GeneralAttackFromPlayer> {
public:
    // Seconds within which the same enemy is not hit again, and between continuous-damage ticks.
    static constexpr float kHitCooldown = 0.31f;
    static constexpr float kContinuousInterval = 0.5f;

    std::shared_ptr<engine::AudioClip> attackSound;
    engine::RuntimeOnly<engine::Ref<engine::AudioSource>> audioPlayer;  // taken at creation
    float damageMultiplier = 1;
    float knockBackDistance = 1;
    float knockBackDuration = 0.5f;
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when left unset
    ElementType attackElement = ElementType::Physical;
    DamageMultiplierType damageMultiplierType = DamageMultiplierType::Attack;
    bool shouldPlayReleaseSound = false;
    bool shouldKnockBack = false;
    bool isTravellerNormalAtt = false;  // takes the protagonist's current element on every enable
    bool canDoContinuousDMG = false;
    engine::RuntimeOnly<engine::Ref<PlayerMovementController>> playerMovement;  // found on the first frame

    struct ContinuousEntry {
        engine::ObjectId enemy;
        engine::RoutineHandle routine;
    };
    struct HitStamp {
        engine::ObjectId enemy;
        float time = 0;
    };
    // One continuous-damage routine per enemy inside; dropped when the hitbox is switched off.
    engine::RuntimeOnly<std::vector<ContinuousEntry>> activeDamageCoroutines;
    // Game time of the last hit on each enemy; only added or overwritten.
    engine::RuntimeOnly<std::vector<HitStamp>> lastDamageTime;

    static void DeclareOperations(engine::Operations<GeneralAttackFromPlayer>& ops);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // The damage before the critical factor.
    virtual float CalculateDamage();
    // One critical roll against the critical rate total.
    virtual bool DetermineCrit();

    // The hit path: cooldown, enemy checks, damage, crit, TakeDamage, push, time stamp.
    void ApplyDamage(engine::Collider2D* other);
    engine::Routine ApplyContinuousDamage(engine::Collider2D* other);
    // Pushes the enemy away from the player by knockBackDistance x the mass factor.
    void ApplyKnockBack(engine::Collider2D* other, engine::Rigidbody2D* enemyBody);
    float CalculateKnockBackDistance(float mass) const { return knockBackDistance * MassFactor(mass); }
    // Switches the hitbox's own object off (animation events of hitboxes that code only switches on).
    void DeactivateSelf();

    // Whether this hitbox hit the enemy's object less than `seconds` ago (game time).
    bool WasHitWithin(const engine::GameObject* enemy, float seconds) const;
    bool HasContinuousEntry(const engine::GameObject* enemy) const;

    // ---- combat's DamageRules on the character's stats, shared with the main melee slash and the skill effects
    // (stat + run bonus) x multiplier.
    static float StatDamage(const PlayerBaseStats& stats, DamageMultiplierType type, float multiplier);
    // A uniform draw in [0, 1] strictly below critRate + extraCritRate.
    static bool RollCrit(const PlayerBaseStats& stats);
    // damage x (critDamage + extraCritDMG) when critical; never negative, never NaN or infinite.
    static float ApplyCritFactor(const PlayerBaseStats& stats, float damage, bool isCrit);
    // clamp((10 - clamp(mass, 1, 9)) / 9, 0.1, 1): 1 up to mass 1, 1/9 from mass 9.
    static float MassFactor(float mass);
    // Tweens `enemy` from its position along (enemy - origin) in x, y by `distance`, z = 0, OutQuad.
    static void PushAway(engine::Transform& enemy, engine::Vec2 origin, float distance, float duration);

protected:
    PlayerBaseStats& Stats() const;
    // The enemy component of a collider's object that is tagged "Enemy" and active, else null.
    static IDamageable* EnemyOf(engine::Collider2D* other);
    void ApplyTravellerElement();
    void PlayReleaseSound();

private:
    HitStamp* FindStamp(engine::ObjectId enemy);
    void RemoveContinuous(engine::ObjectId enemy, bool stop);
};

}  // namespace game
