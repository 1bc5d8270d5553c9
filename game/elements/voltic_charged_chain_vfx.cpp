/*
 * Places a two-point line, steps it through its materials in a routine and hands the object back
 * at the end. Setup may be called again on a running line, because it stops the old routine first.
 * A missing line renderer only leaves the line undrawn: the timing and the return still run.
 */
#include "game/elements/voltic_charged_chain_vfx.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/pooling/pool_manager.hpp"

namespace game {

void VolticChargedChainVFX::Awake() {
    lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* line = lineRenderer.Get()) line->widthMultiplier = 1;
    else engine::log::Warning("VolticChargedChainVFX on " + gameObject()->name() + " has no line renderer; the chain is not drawn.");
}

void VolticChargedChainVFX::Setup(engine::Vec3 start, engine::Vec3 end) {
    transform().SetPosition(start);
    if (engine::LineRenderer* line = lineRenderer.Get()) {
        // Both ends are copied once, so later movement of the enemies does not bend the line.
        line->SetPosition(0, start);
        line->SetPosition(1, end);
    }
    // A line set up again while it still flickers starts over rather than returning twice.
    StopRoutine(flicker_);
    flicker_ = StartRoutine(AnimateChain());
}

// The loop keeps its place in lightningMaterials across each wait, so the list must not be resized
// while the flicker runs.
engine::Routine VolticChargedChainVFX::AnimateChain() {
    for (const engine::LineMaterial& material : lightningMaterials) {
        if (engine::LineRenderer* line = lineRenderer.Get()) line->material = material;
        // Five materials, for example, last 5 × 0.04 = 0.2 s; an empty list goes straight to
        // GiveBack.
        co_await engine::WaitSeconds(kFrameSeconds);
    }
    GiveBack();
}

void VolticChargedChainVFX::GiveBack() {
    if (PoolManager* pool = PoolManager::Instance.Get()) {
        pool->ReturnToPool(gameObject());
        return;
    }
    engine::log::Warning("VolticChargedChainVFX: no PoolManager to return to; the line is switched off.");
    // Switching off keeps a finished line from staying visible when there is no pool.
    gameObject()->SetActive(false);
}

}  // namespace game
