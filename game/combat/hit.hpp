#pragma once
// One hit as the damage-taking interface receives it: what every damage source (player hitboxes and
// slashes, the reaction areas, zones, arrows, the decoy's explosion) hands its target.
#include "game/combat/element_type.hpp"

namespace game {

struct Hit {
    float damage = 0;  // raw: before the target's own divisor and factor
    ElementType element = ElementType::Physical;
    bool isCrit = false;           // only changes the number shown
    bool shouldKnockBack = false;  // asks for the walking pause (the push itself is the attacker's)
};

}  // namespace game
