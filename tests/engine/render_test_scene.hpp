#pragma once
// A small headless render fixture: a 160x120 software surface and a camera at the origin with 10
// pixels per world unit, so world (0, 0) is pixel (80, 60) and one unit is ten pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace rendertest {

struct RenderScene {
    engine::World world;
    engine::RenderSystem* rs = nullptr;

    RenderScene() {
        auto made = engine::RenderSystem::CreateHeadless(160, 120);
        EXPECT_NE(made, nullptr);
        rs = world.AddModule(std::move(made));
        rs->camera().position = {0, 0, -10};
        rs->camera().orthographicSize = 6.f;
        rs->camera().background = engine::Color::Black();
    }
    void Frame() { world.Frame(1.f / 60.f); }

    // A solid square sprite (side in world units at 10 pixels per unit), centred pivot.
    static engine::SpriteRef Solid(const std::string& name, engine::Color c, int pixels = 20) {
        return engine::MakeSprite(name, engine::PixelImage(pixels, pixels, c), 10.f);
    }
    engine::SpriteRenderer* Add(const std::string& name, engine::SpriteRef sprite, engine::Vec3 at) {
        auto* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }
    // The pixel at a world point.
    engine::Color At(engine::Vec2 world) {
        engine::Vec2 p = rs->camera().WorldToScreen({world.x, world.y, 0});
        return rs->ReadPixel(int(p.x), int(p.y));
    }
};

inline bool Near(engine::Color a, engine::Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}
inline std::string Str(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace rendertest
