#pragma once
// The overload blast (pool "OverloadedEffect"): a player-side area at the reacting enemy that hits
// every enemy entering it for a fixed base plus the run level, without critical hits, and pushes it
// away from the player (an interruption-resisted enemy is hit but neither pushed nor paused). It keeps
// no memory: an enemy that leaves and enters again while the blast lasts is hit again.
#include "engine/core/runtime_only.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

class OverloadEffectAttack : public engine::ComponentT<OverloadEffectAttack, GeneralAttackFromPlayer>,
                             public IPooledObject {
public:
    float fixedBaseDMG = 30;
    engine::RuntimeOnly<float> levelAdjustedDamage;  // of the current spawn

    static void DeclareOperations(engine::Operations<OverloadEffectAttack>& ops);

    void OnObjectSpawn() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // The blast animation's last event: back to the pool.
    void ResetOverloadEffect();
};

}  // namespace game
