/*
 * Turns an attacker's permanent stats plus the current run's bonuses into a hit's numbers. The
 * bonuses are looked up when needed, never kept here, and count as 0 outside a run. The crit roll
 * only decides; its result has to be handed to the factor step.
 */
#include "game/combat/damage_rules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "game/combat/run_bonuses.hpp"

namespace game {

float DamageRules::StatDamage(const AttackerStats& stats, DamageMultiplierType type, float multiplier) {
    const RunBonuses* run = RunBonuses::Current();
    switch (type) {
        case DamageMultiplierType::HP: return (stats.maxHealth + (run ? run->extraHP : 0.f)) * multiplier;
        case DamageMultiplierType::Resistance:
            return (stats.damageResistanceRate + (run ? run->extraResistance : 0.f)) * multiplier;
        case DamageMultiplierType::Attack:
        default: return (stats.baseAttack + (run ? run->extraAtt : 0.f)) * multiplier;
    }
}

bool DamageRules::RollCrit(const AttackerStats& stats) {
    const RunBonuses* run = RunBonuses::Current();
    // Strict, so a total rate of 0 never crits.
    return engine::Random::Range(0.f, 1.f) < stats.critRate + (run ? run->extraCritRate : 0.f);
}

float DamageRules::ApplyCritFactor(const AttackerStats& stats, float damage, bool isCrit) {
    if (isCrit) {
        const RunBonuses* run = RunBonuses::Current();
        damage *= stats.critDamage + (run ? run->extraCritDMG : 0.f);
    }
    // Stats from an edited save may be negative or not numbers: a hit never heals an enemy.
    if (!std::isfinite(damage) || damage < 0.f) return 0.f;
    return damage;
}

float DamageRules::MassFactor(float mass) {
    // std::clamp would pass a NaN through, so it counts as mass 1, the full push.
    if (std::isnan(mass)) mass = 1.f;
    // Mass 4 gives 6 / 9, about 0.67.
    return std::clamp((10.f - std::clamp(mass, 1.f, 9.f)) / 9.f, 0.1f, 1.f);
}

}  // namespace game
