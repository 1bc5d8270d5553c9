/*
 * Copies the rig's size, target and x, y into the render system's camera on enable, leaving the
 * camera's z alone. SetFollow keeps the rig's field and the camera's target in step.
 */
#include "engine/render/follow_camera.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

void FollowCamera::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Get()) {
        rs->camera().orthographicSize = orthographicSize;
        rs->camera().followTarget = follow;
        Vec3 at = transform().position();
        rs->camera().position = {at.x, at.y, rs->camera().position.z};
    }
}

void FollowCamera::SetFollow(GameObject* target) {
    follow = target;
    if (RenderSystem* rs = RenderSystem::Get()) rs->camera().followTarget = follow;
}

}  // namespace engine
