/*
 * Pairs each element effect template with its pool size from the shipped table and appends it,
 * under a name, to the manager the caller passes in, after the pools already there.
 */
#include "content/scenes/stage_effects.hpp"

#include "content/templates/element_effects.hpp"

namespace content {

void AddStageEffectPools(engine::World& world, game::PoolManager& pools) {
    const ElementEffectTemplates& t = ElementEffects(world);
    const ElementEffectsTable& sizes = ElementEffectsTable::Shipped();
    pools.pools.push_back({"SwirlAtt", t.swirl, sizes.swirlPool});
    pools.pools.push_back({"OverloadedEffect", t.overload, sizes.overloadPool});
    pools.pools.push_back({"SuperconductEffect", t.superconduct, sizes.superconductPool});
    pools.pools.push_back({"VCChainVFX", t.chain, sizes.chainPool});
    pools.pools.push_back({"VCHitEffect", t.hitFlash, sizes.hitFlashPool});
}

}  // namespace content
