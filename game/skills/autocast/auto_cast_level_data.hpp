#pragma once
// One level of a general auto-cast skill (authored; the record at index i holds level i + 1).
namespace game {

struct AutoCastLevelData {
    float cooldown = 0;          // seconds of game time from one cast to the next; above 0
    float size = 0;              // uniform scale of each area
    float damageMultiplier = 0;  // of each area (scales with maximum hit points)
    float healAmount = 0;        // hit points each area heals
};

}  // namespace game
