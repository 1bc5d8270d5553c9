/*
 * Sets the renderer's transparency sort axis to y once, at Start; without a render module it logs
 * a warning and changes nothing.
 */
#include "game/camera/transparency_sort_setup.hpp"

#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"

namespace game {

void TransparencySortSetup::Start() {
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    if (!rs) {
        engine::log::Warning(
            "The render pipeline is not the expected 2D sprite pipeline; the transparency sort setup might not work as expected.");
        return;
    }
    rs->transparencySortAxis = {0, 1, 0};
}

}  // namespace game
