#pragma once
// The tuned numbers of the characters' normal attacks (keyed by the names of assets/characters.json),
// the automatic targeting, the contact push and the magnet area, read from assets/attacks.json once per
// process. A missing or broken file (or a bad
// value in it) is logged as an error and the built-in numbers stand in, so the game always has a fight;
// those are the shipped file's own, built into the program.
#include <string>
#include <vector>

#include "content/templates/character_roster.hpp"
#include "game/combat/element_type.hpp"
#include "game/player/attack/general_attack_from_player.hpp"

namespace content {

struct NormalAttackTuning {
    std::string name;  // the character
    bool ranged = false;
    game::DamageMultiplierType stat = game::DamageMultiplierType::Attack;
    game::ElementType element = game::ElementType::Physical;
    float damageMultiplier = 1;
    float interval = 1;
    // Melee: the slash.
    float reach = 2;          // world units from the character to the slash's outer edge
    float spanDegrees = 70;   // half the sweep's opening; 0 for a thrust
    float width = 0;          // a thrust's width (spears); 0 for a sweep
    float knockBackDistance = 1;
    float knockBackDuration = 0.2f;
    bool shouldKnockBack = false;
    float slashSeconds = 0.22f;  // the slash clip; stays below every interval a strengthen level may set
    // Ranged: the projectiles.
    float projectileSpeed = 5;
    float attackSize = 1;
    int enemyPassLimit = 1;
    float lifeTime = 5;
    int specialEvery = 3;

    bool operator==(const NormalAttackTuning&) const = default;
};

struct AttackTuning {
    float searchRadius = 10;
    float knockbackRadius = 3, knockbackDistance = 2.5f, knockbackDuration = 0.5f;
    float magnetRadius = 3.5f;
    std::vector<NormalAttackTuning> characters;  // the character roster's order (assets/characters.json)

    // The record of a character, or the built-in one of its roster slot.
    const NormalAttackTuning& For(const std::string& name) const;

    bool operator==(const AttackTuning&) const = default;
};

// The longest slash clip allowed: below the shortest interval a melee strengthen level may set.
constexpr float kLongestSlashSeconds = 0.3f;

// Built-in numbers: the shipped file as it was when the program was built (read from its text at each call).
AttackTuning DefaultAttackTuning();
// Parses a file's text over the defaults, for `roster` (the built-in one unless given); each problem is
// logged with `source` and skipped.
AttackTuning ParseAttackTuning(const std::string& text, const std::string& source);
AttackTuning ParseAttackTuning(const std::string& text, const std::string& source, const CharacterRoster& roster);
// assets/attacks.json over the defaults, for the loaded character roster: its "characters" are keyed by
// the roster's names, and a name either side lacks is logged as an error.
AttackTuning LoadAttackTuning();
// The world's copy of LoadAttackTuning, read on the first ask in each world (game/data/game_data.hpp).
const AttackTuning& LoadedAttackTuning();

}  // namespace content
