#pragma once
// A lightning line between two points that flickers through its materials, 0.04 s of game time each,
// and then goes back to the "VCChainVFX" pool. Only a visual: it deals no damage and does not follow
// the enemies it joins. Callers take it from the pool and call Setup at once.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/line_renderer.hpp"

namespace game {

class VolticChargedChainVFX : public engine::ComponentT<VolticChargedChainVFX> {
public:
    static constexpr float kFrameSeconds = 0.04f;

    // The flicker's frames, shown one after another.
    std::vector<engine::LineMaterial> lightningMaterials;
    engine::RuntimeOnly<engine::Ref<engine::LineRenderer>> lineRenderer;  // taken at creation

    void Awake() override;

    // Draws the line from start to end (world positions) and starts the flicker; the object returns
    // itself to its pool when the flicker ends (at once when there are no materials).
    void Setup(engine::Vec3 start, engine::Vec3 end);
    engine::Routine AnimateChain();

private:
    void GiveBack();
    engine::RuntimeOnly<engine::RoutineHandle> flicker_;
};

}  // namespace game
