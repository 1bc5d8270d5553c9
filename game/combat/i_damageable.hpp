#pragma once
// The damage-taking interface: what enemies and the decoy implement, so that whatever hurts them (the
// player's hitboxes, the reaction areas, zones, arrows, skills) finds it on the touched object without
// knowing the class behind it. It lives here, under every folder that deals or takes damage, so no
// attacker has to include its targets.
#include "game/combat/hit.hpp"

namespace game {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    // The only damage entry.
    virtual void TakeDamage(const Hit& hit) = 0;
    // Player hitboxes, slashes and the swirl pass such a target by.
    virtual bool IsInterruptionResisted() const { return false; }
    // The superconduct's mark: Physical damage to the target is divided by `divisor` from now on.
    virtual void SetPhysicalDivisor(float divisor) { (void)divisor; }
};

}  // namespace game
