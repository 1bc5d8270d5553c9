#pragma once
// The rules every player-side hit is worked out by (the hitboxes, the main melee slash, the arrows and
// the skills' effects): the stat damage with its run bonus, the critical roll and factor, and the mass
// factor of a push. The bonuses come from RunBonuses::Current(); the stats from whoever attacks (the
// character's PlayerBaseStats in game/progress, which sits above this folder, hands over AttackerStats).
namespace game {

// The permanent stat a player hitbox's damage scales with.
enum class DamageMultiplierType : int { Attack = 0, HP = 1, Resistance = 2 };

// The attacker's permanent numbers a hit reads.
struct AttackerStats {
    float baseAttack = 0, maxHealth = 0, damageResistanceRate = 0, critRate = 0, critDamage = 0;
};

class DamageRules {
public:
    // (stat + run bonus) x multiplier.
    static float StatDamage(const AttackerStats& stats, DamageMultiplierType type, float multiplier);
    // A uniform draw in [0, 1] strictly below critRate + extraCritRate.
    static bool RollCrit(const AttackerStats& stats);
    // damage x (critDamage + extraCritDMG) when critical; never negative, never NaN or infinite.
    static float ApplyCritFactor(const AttackerStats& stats, float damage, bool isCrit);
    // clamp((10 - clamp(mass, 1, 9)) / 9, 0.1, 1): 1 up to mass 1, 1/9 from mass 9.
    static float MassFactor(float mass);
};

}  // namespace game
