#pragma once
// One level of the lightning-flower field (authored; the record at index i holds level i + 1).
namespace game {

struct ThornsparkLevelData {
    float cooldown = 0;          // seconds of game time from one field to the next; above 0
    float size = 0;              // the field's scale; the strike radius is 3 x size
    float damageMultiplier = 0;  // of each strike (scales with attack)
    int targetLimit = 0;         // most enemies struck per strike
    float lifeTime = 0;          // seconds during which the field strikes
};

}  // namespace game
