#pragma once
// What the reaction areas (the overload blast, the superconduct burst, the swirl) share: a pooled
// player-side area whose hits are a fixed base plus the run level, worked out afresh on every spawn and
// dealt without critical hits; it counts as an enemy what is tagged "Enemy" and carries an enemy
// component; and the last event of its animation sends it back to its pool (or switches it off when
// there is none). Each area adds what its touch does.
#include "engine/core/runtime_only.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

class ReactionEffectAttack : public GeneralAttackFromPlayer, public IPooledObject {
public:
    float fixedBaseDMG = 10;
    engine::RuntimeOnly<float> levelAdjustedDamage;  // of the current spawn

    void OnObjectSpawn() override;

protected:
    // The enemy of an entering collider's object, or null for anything else.
    static IDamageable* EnteringEnemy(engine::Collider2D* other);
    void ReturnToPoolOrHide();
};

}  // namespace game
