#pragma once
// The swirl (pool "SwirlAtt"): spreads the swirled aura's element to the enemies around the reacting
// one. Each enemy entering it is hit once per spawn for a fixed base plus the run level, in that
// element, without critical hits or knock-back; interruption-resisted enemies are passed by. The
// reaction sets the element and the tint on every spawn; the return to the pool puts back Physical.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/elements/reaction_effect_attack.hpp"

namespace game {

class SwirlEffectAttack : public engine::ComponentT<SwirlEffectAttack, ReactionEffectAttack> {
public:
    // Enemies already hit by the current spawn (room made once, emptied on each spawn).
    engine::RuntimeOnly<std::vector<engine::ObjectId>> triggeredEnemies;
    engine::Color undrilColor, fyrelColor, glacilColor, volticColor, terralColor, zephalColor, sylvarColor;

    static void DeclareOperations(engine::Operations<SwirlEffectAttack>& ops);

    void Awake() override;
    void OnObjectSpawn() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // The swirl animation's last event: back to the pool, element back to Physical.
    void ResetSwirlEffect();
    // The tint for a swirled element; white for Physical and Null.
    engine::Color GetElementColor(ElementType element) const;
};

}  // namespace game
