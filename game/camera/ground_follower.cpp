/*
 * Snaps the object's x and y to the multiples of period nearest the camera, leaving z alone.
 */
#include "game/camera/ground_follower.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"

namespace game {

void GroundFollower::Update() {
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    // Written as !(period > 0) so that NaN is rejected along with zero and negatives.
    if (!rs || !(period > 0.f) || !std::isfinite(period)) return;
    const engine::Vec3 cam = rs->camera().position;
    if (!std::isfinite(cam.x) || !std::isfinite(cam.y)) return;
    engine::Transform& t = transform();
    const engine::Vec3 at = t.position();
    // With period 20, a camera at x = 33 gives round(1.65) * 20 = 40.
    const float x = std::round(cam.x / period) * period;
    const float y = std::round(cam.y / period) * period;
    if (x != at.x || y != at.y) t.SetPosition({x, y, at.z});
}

}  // namespace game
