#pragma once
// The superconduct burst (pool "SuperconductEffect"): hits every enemy entering it for a fixed base
// plus the run level, without critical hits or knock-back, and then lowers the enemy's physical
// resistance divisor, so Physical hits on it take a third more until its next take-out from its pool.
// Interruption-resisted enemies are hit and weakened like the others.
#include "engine/core/runtime_only.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

class SuperconductEffectAttack : public engine::ComponentT<SuperconductEffectAttack, GeneralAttackFromPlayer>,
                                 public IPooledObject {
public:
    float fixedBaseDMG = 10;
    engine::RuntimeOnly<float> levelAdjustedDamage;  // of the current spawn
    float physicalResistanceReduction = 0.75f;        // written into a touched enemy's divisor

    static void DeclareOperations(engine::Operations<SuperconductEffectAttack>& ops);

    void OnObjectSpawn() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // The burst animation's last event: back to the pool.
    void ResetSuperconductEffect();
};

}  // namespace game
