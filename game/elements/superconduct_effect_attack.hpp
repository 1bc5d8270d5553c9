#pragma once
// The superconduct burst (pool "SuperconductEffect"): hits every enemy entering it for a fixed base
// plus the run level, without critical hits or knock-back, and then lowers the enemy's physical
// resistance divisor, so Physical hits on it take a third more until its next take-out from its pool.
// Interruption-resisted enemies are hit and weakened like the others.
#include "game/elements/reaction_effect_attack.hpp"

namespace game {

class SuperconductEffectAttack : public engine::ComponentT<SuperconductEffectAttack, ReactionEffectAttack> {
public:
    float physicalResistanceReduction = 0.75f;  // written into a touched enemy's divisor

    static void DeclareOperations(engine::Operations<SuperconductEffectAttack>& ops);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // The burst animation's last event: back to the pool.
    void ResetSuperconductEffect();
};

}  // namespace game
