#pragma once
// The growth of the two strengthen skills, read from assets/skills/strengthen.json ("melee" and
// "ranged" arrays, one entry per level). Each entry is relative to the character's own attack: sizes,
// damage multipliers, intervals and projectile speeds are factors, enemyPassLimit is added to the
// attack's, and extraAttackAmount is the count itself. ForMelee / ForRanged turn the growth into the
// skill's level records for one character. A missing or damaged file, or an entry with a value that
// would break the attack (a factor that is not above 0, a non-finite number, a negative count), is
// logged; the levels from it on are dropped, and without any the skill keeps one plain level.
#include <filesystem>
#include <vector>

#include "game/skills/strengthen/melee_attack_strengthen_skill.hpp"
#include "game/skills/strengthen/ranged_attack_strengthen_skill.hpp"

namespace game {

struct StrengthenLevels {
    std::vector<MeleeAttackLevelData> melee;
    std::vector<RangedAttackLevelData> ranged;
};

StrengthenLevels LoadStrengthenLevels(const std::filesystem::path& file);

// A character's records: its attack's own numbers (level 1 of the growth is usually all 1s) grown by
// each entry. Extra slashes and side shots are capped at the points the attack has.
std::vector<MeleeAttackLevelData> ForMelee(const std::vector<MeleeAttackLevelData>& growth, float damageMultiplier,
                                           float attackSize, float attackInterval, int extraSlashes);
std::vector<RangedAttackLevelData> ForRanged(const std::vector<RangedAttackLevelData>& growth,
                                             const RangedAttackLevelData& base, int sidePoints);

}  // namespace game
