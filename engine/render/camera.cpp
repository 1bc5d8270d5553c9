/*
 * Maps world points to pixels and back, and moves the camera onto its target; shake enters the
 * maps but never the position.
 */
#include "engine/render/camera.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

Vec2 Camera::WorldToScreen(Vec3 world) const {
    // With the defaults this is 720 / 10 = 72, so one unit above the eye lands at y 360 - 72 =
    // 288.
    float ppu = PixelsPerUnit();
    Vec2 eye = position.xy() + shakeOffset;
    return {(world.x - eye.x) * ppu + viewport.x * 0.5f, viewport.y * 0.5f - (world.y - eye.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    Vec2 eye = position.xy() + shakeOffset;
    return {(screen.x - viewport.x * 0.5f) / ppu + eye.x, (viewport.y * 0.5f - screen.y) / ppu + eye.y, 0.f};
}

void Camera::Follow() {
    GameObject* target = followTarget.Get();
    if (!target || !target->activeInHierarchy()) return;
    Vec3 p = target->transform().position();
    position.x = p.x + followOffset.x;
    position.y = p.y + followOffset.y;
}

}  // namespace engine
