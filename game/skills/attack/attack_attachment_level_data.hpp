#pragma once
// One level of an attack attachment skill (authored; the record at index i holds level i + 1).
#include <string>

namespace game {

struct AttackAttachmentLevelData {
    std::string description;            // the authors' note; not read by the game
    float skillSize = 0;                // uniform scale of the child hitbox, or the size handed to the projectile
    float damageMultiplier = 0;         // multiplier of the hitbox or projectile
    int requiredCountForActivation = 0; // N: fires on every Nth normal attack (0 or less: every attack)
    float projectileSpeed = 0;          // full speed of the projectile (projectile skill only)
};

}  // namespace game
