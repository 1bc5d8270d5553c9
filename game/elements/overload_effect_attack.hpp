#pragma once
// The overload blast (pool "OverloadedEffect"): a player-side area at the reacting enemy that hits
// every enemy entering it for a fixed base plus the run level, without critical hits, and pushes it
// away from the player (an interruption-resisted enemy is hit but neither pushed nor paused). It keeps
// no memory: an enemy that leaves and enters again while the blast lasts is hit again.
#include "game/elements/reaction_effect_attack.hpp"

namespace game {

class OverloadEffectAttack : public engine::ComponentT<OverloadEffectAttack, ReactionEffectAttack> {
public:
    OverloadEffectAttack() { fixedBaseDMG = 30; }

    static void DeclareOperations(engine::Operations<OverloadEffectAttack>& ops);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // The blast animation's last event: back to the pool.
    void ResetOverloadEffect();
};

}  // namespace game
