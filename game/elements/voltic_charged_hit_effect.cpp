/*
 * Ends a flash by handing its object back to the pool, or by switching it off with a warning when
 * there is no manager. Nothing here times the flash, so its length depends on when ReturnToPool is
 * called.
 */
#include "game/elements/voltic_charged_hit_effect.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/pooling/pool_manager.hpp"

namespace game {

void VolticChargedHitEffect::DeclareOperations(engine::Operations<VolticChargedHitEffect>& ops) {
    ops.Add<&VolticChargedHitEffect::ReturnToPool>("ReturnToPool");
}

void VolticChargedHitEffect::ReturnToPool() {
    if (PoolManager* pool = PoolManager::Instance.Get()) {
        pool->ReturnToPool(gameObject());
        return;
    }
    engine::log::Warning("VolticChargedHitEffect: no PoolManager to return to; the flash is switched off.");
    gameObject()->SetActive(false);
}

}  // namespace game
