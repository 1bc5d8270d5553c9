#pragma once
// The stage's effect pools: the floating texts (damage numbers, reaction labels), the swirl, overload
// and superconduct areas, the lightning chain's lines and hit flashes, each made up front in the size
// assets/elements.json gives, and the tweens' room that goes with them. A field larger than the crowd
// those sizes are for (the benchmarks' stress field) has them made ahead for it at load.
#include <cstddef>

#include "content/templates/element_effects.hpp"
#include "engine/core/world.hpp"
#include "game/pooling/pool_manager.hpp"

namespace content {

// Appends the five element effects' pools to the stage's pool manager (before it wakes).
void AddStageEffectPools(engine::World& world, game::PoolManager& pools);

// Room for the stage's tweens and sequences with this many damage numbers and reaction labels: the
// run's own (the table's tweenRoom), a number's pop (a sequence of two scale tweens) and fade, a
// label's rise and fade, and the table's extra per enemy past its crowd field.
struct TweenRoom {
    size_t tweens = 0, sequences = 0;
};
TweenRoom StageTweenRoom(const ElementEffectsTable& table, size_t numbers, size_t labels, int enemiesPastField);

// For a field of `enemies` held on the stage (more than the table's crowd field): makes each effect
// pool's extra copies per enemy past the field (the arrows' pools in proportion to the field) and
// reserves the tweens' room for them, so the fight never makes one while it runs. Nothing for a field
// within the authored sizes.
void ReserveStageEffects(int enemies);

}  // namespace content
