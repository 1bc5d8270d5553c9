/*
 * Holds a line's two end points, gives them in world space on request, and keeps the line
 * registered with a render system while it is enabled.
 */
#include "engine/render/line_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index > 1) {
        log::Warning("LineRenderer has two points; index " + std::to_string(index) + " is ignored.");
        return;
    }
    points_[size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const { return (index >= 0 && index <= 1) ? points_[size_t(index)] : Vec3{}; }

Vec3 LineRenderer::WorldStart() const { return useWorldSpace ? points_[0] : transform().TransformPoint(points_[0]); }
Vec3 LineRenderer::WorldEnd() const { return useWorldSpace ? points_[1] : transform().TransformPoint(points_[1]); }

void LineRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Get()) rs->Register(this);
}
void LineRenderer::OnDisable() {
    if (system_) system_->Unregister(this);
}
// Unregister clears system_, so after OnDisable this does nothing. It goes to the system that
// holds the line, which need not be the current one.
void LineRenderer::OnDestroy() {
    if (system_) system_->Unregister(this);
}

}  // namespace engine
