/*
 * Sizes the stage's effects from one shared table, in two steps. The element pools are first
 * listed with their authored sizes. Once the field is known to exceed the table's crowd field,
 * every listed pool is considered for growth, and the tween capacity is then worked out from the
 * text copies made by that point.
 */
#include "content/scenes/stage_effects.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/names.hpp"

namespace content {
namespace {

// What one floating text runs at once: a number's pop sequence of two scale steps and its fade; a
// label's rise and fade (game/popups).
constexpr size_t kTweensPerNumber = 3, kSequencesPerNumber = 1, kTweensPerLabel = 2;

}  // namespace

// Appends without looking for existing entries, so a second call would list the same five tags
// again.
void AddStageEffectPools(engine::World& world, game::PoolManager& pools) {
    const ElementEffectTemplates& t = ElementEffects(world);
    const ElementEffectsTable& sizes = ElementEffectsTable::Shipped();
    pools.pools.push_back({game::names::kSwirlPool, t.swirl, sizes.swirlPool});
    pools.pools.push_back({game::names::kOverloadPool, t.overload, sizes.overloadPool});
    pools.pools.push_back({game::names::kSuperconductPool, t.superconduct, sizes.superconductPool});
    pools.pools.push_back({game::names::kChainVfxPool, t.chain, sizes.chainPool});
    pools.pools.push_back({game::names::kHitFlashPool, t.hitFlash, sizes.hitFlashPool});
}

TweenRoom StageTweenRoom(const ElementEffectsTable& table, size_t numbers, size_t labels, int enemiesPastField) {
    const float past = static_cast<float>(std::max(enemiesPastField, 0));
    TweenRoom room;
    // Negative table values are clamped before the cast, which would otherwise wrap them to huge
    // sizes. With 10 numbers, 4 labels and nobody past the field, this adds 30 + 8 tweens to the
    // run's own.
    room.tweens = size_t(std::max(table.runTweens, 0)) + kTweensPerNumber * numbers + kTweensPerLabel * labels +
                  static_cast<size_t>(std::ceil(table.PerEnemyPastField("tweens") * past));
    room.sequences = size_t(std::max(table.runSequences, 0)) + kSequencesPerNumber * numbers +
                     static_cast<size_t>(std::ceil(table.PerEnemyPastField("sequences") * past));
    return room;
}

void ReserveStageEffects(int enemies) {
    const ElementEffectsTable& table = ElementEffectsTable::Shipped();
    const int past = enemies - table.crowdField;
    if (past <= 0) return;
    game::PoolManager* pools = game::PoolManager::Instance.Get();
    if (!pools) {
        engine::log::Warning("No effect pools on the stage to make copies ahead for a field of " + std::to_string(enemies));
        return;
    }
    for (const game::PoolManager::Pool& pool : pools->pools) {
        // A pool the table has no key for (each archer kind's arrows: the archers are a share of the
        // field) grows in proportion to the field.
        const ElementEffectsTable::PerEnemy* entry = table.FindPerEnemyPastField(pool.tag);
        // An entry whose extra is 0 keeps its pool as it is; only a missing entry falls back to
        // proportion. A pool of 30 for a crowd field of 60 gives 0.5, so 20 enemies past it add 10
        // copies.
        const float extra = entry ? entry->extra : float(std::max(pool.size, 0)) / float(std::max(table.crowdField, 1));
        if (extra > 0)
            pools->Reserve(pool.tag, size_t(std::max(pool.size, 0)) + static_cast<size_t>(std::ceil(extra * float(past))));
    }
    // Counted after the loop so that text copies reserved there get their tweens too.
    const TweenRoom room = StageTweenRoom(table, pools->MadeCount(game::names::kDamageTextPool),
                                          pools->MadeCount(game::names::kInteractionTextPool), past);
    engine::Tweens::SetCapacity(room.tweens, room.sequences);
}

}  // namespace content
