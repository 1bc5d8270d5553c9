#pragma once
// One level of a rotating summon skill (authored; the record at index i holds level i + 1).
#include <string>

namespace game {

struct SkillLevelData {
    std::string description;           // the authors' note; not read by the game
    float rotationSpeed = 0;           // seconds per full turn of the ring (larger is slower); above 0
    float rotationCircleRadius = 0;    // ring radius in the ring object's local units
    int summonAmount = 0;              // summons on the ring
    float summonSize = 0;              // uniform scale of each summon
    float damageMultiplier = 0;        // each summon's hitbox multiplier
};

}  // namespace game
