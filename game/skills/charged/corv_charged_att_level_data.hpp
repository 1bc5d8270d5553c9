#pragma once
// One level of the charged beam (authored; the record at index i holds level i + 1).
#include <string>

namespace game {

struct CorvChargedAttLevelData {
    std::string description;              // the authors' note; not read by the skill
    float size = 0;                       // uniform local scale of the beam object
    float damageMultiplier = 0;           // written into the beam's hitbox
    float rechargeAmountPerUnitTime = 0;  // energy added per charge tick (a tick every 0.04 s); above 0
    float emittingTimeLimit = 0;          // seconds of game time the beam fires; above 0
};

}  // namespace game
