#pragma once
// One level of the exploding decoy (authored; the record at index i holds level i + 1).
namespace game {

struct BramblejackLevelData {
    float cooldown = 0;          // seconds of game time from one decoy to the next; above 0
    float size = 0;              // the decoy's scale; also its radii (2 x size) and mass factor
    float damageMultiplier = 0;  // of the explosion (scales with attack)
    float maxHealth = 0;         // the decoy's hit points
    float lifeTime = 0;          // seconds after which it explodes by itself
};

}  // namespace game
