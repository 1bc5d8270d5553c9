// The stage's meadow under a camera that wanders far from the start: the view never runs off the floor,
// and the floor's moves never change what lies at a place (its pattern repeats every `period` tiles).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/camera/ground_follower.hpp"
#include "../stage_fixture.hpp"

namespace {

using Cell = std::pair<int, int>;

// Every tile of the floor by the world cell it covers, with the sprite it shows.
std::map<Cell, const engine::Sprite*> TilesByCell(engine::GameObject* floor) {
    std::map<Cell, const engine::Sprite*> out;
    for (engine::GameObject* tile : floor->transform().children()) {
        const engine::Vec3 p = tile->transform().position();
        auto* sr = tile->GetComponent<engine::SpriteRenderer>();
        if (sr) out[{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}] = sr->sprite.get();
    }
    return out;
}

int Wrap(int v, int period) { return ((v % period) + period) % period; }

using StageGround = test::GameStage;

TEST_F(StageGround, TheViewStaysOnAnUnchangingMeadowWhereverTheCameraGoes) {
    auto* rs = engine::RenderSystem::Get();
    ASSERT_NE(rs, nullptr);
    auto* follower = h->world().FindObjectOfType<game::GroundFollower>();
    ASSERT_NE(follower, nullptr);
    const int period = static_cast<int>(follower->period);
    ASSERT_GT(period, 0);
    const std::map<Cell, const engine::Sprite*> start = TilesByCell(follower->gameObject());

    engine::Camera& cam = rs->camera();
    cam.followTarget = nullptr;  // the camera goes where the test puts it
    const float halfH = cam.orthographicSize;
    const float halfW = halfH * cam.viewport.x / cam.viewport.y;
    // Past the start floor's edge, across repeat boundaries, far out on both sides, and back.
    const engine::Vec2 places[] = {{27.5f, 17.f}, {30.1f, -20.4f}, {-41.f, 9.99f}, {-10.f, -10.f},
                                   {10.f, 10.f},  {523.7f, -388.2f}, {-1234.5f, 987.f}, {0.f, 0.f}};
    for (engine::Vec2 at : places) {
        cam.position = {at.x, at.y, cam.position.z};
        h->Step();
        const std::map<Cell, const engine::Sprite*> now = TilesByCell(follower->gameObject());
        // Every cell the view touches, and one more all round, has its tile.
        for (int y = static_cast<int>(std::floor(at.y - halfH)) - 1; y <= static_cast<int>(std::ceil(at.y + halfH)) + 1; ++y)
            for (int x = static_cast<int>(std::floor(at.x - halfW)) - 1; x <= static_cast<int>(std::ceil(at.x + halfW)) + 1; ++x) {
                auto it = now.find({x, y});
                ASSERT_NE(it, now.end()) << "no ground at (" << x << ", " << y << ") with the camera at (" << at.x
                                         << ", " << at.y << ")";
                // The same tile as the start floor shows one or more repeats away.
                EXPECT_EQ(it->second, start.at({Wrap(x, period), Wrap(y, period)}))
                    << "the meadow changed at (" << x << ", " << y << ")";
            }
    }
}

}  // namespace
