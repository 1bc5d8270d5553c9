#include "content/scenes/stage_effects.hpp"

#include "content/templates/element_effects.hpp"
#include "game/names.hpp"

namespace content {

void AddStageEffectPools(engine::World& world, game::PoolManager& pools) {
    const ElementEffectTemplates& t = ElementEffects(world);
    const ElementEffectsTable& sizes = ElementEffectsTable::Shipped();
    pools.pools.push_back({game::names::kSwirlPool, t.swirl, sizes.swirlPool});
    pools.pools.push_back({game::names::kOverloadPool, t.overload, sizes.overloadPool});
    pools.pools.push_back({game::names::kSuperconductPool, t.superconduct, sizes.superconductPool});
    pools.pools.push_back({game::names::kChainVfxPool, t.chain, sizes.chainPool});
    pools.pools.push_back({game::names::kHitFlashPool, t.hitFlash, sizes.hitFlashPool});
}

}  // namespace content
