// Nine-sliced images: corners keep their size and shape while the middle stretches, and the cells meet
// without gaps or seams, even for a bar thinner than its two borders.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"

namespace {
using engine::Color;
using engine::Vec2;

struct SliceScene {
    engine::World world;
    engine::RenderSystem* rs = nullptr;
    engine::GameObject* canvas = nullptr;
    // 1920 x 1080 pixels: one canvas unit per pixel.
    SliceScene() {
        rs = world.AddModule(engine::RenderSystem::CreateHeadless(1920, 1080));
        rs->camera().background = Color::Black();
        world.AddModule(std::make_unique<engine::UISystem>());
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    engine::Image* Sliced(Vec2 at, Vec2 size, const engine::SpriteRef& sprite, int border) {
        auto* rt = engine::RectTransform::CreateObject("Sliced", canvas);
        rt->Place({0, 0}, at, size);
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        img->sprite = sprite;
        img->sliceBorder = border;
        return img;
    }
    // Canvas units have y up; pixels have y down.
    float Lit(float x, float y) {
        Color c = rs->ReadPixel(static_cast<int>(x), 1080 - 1 - static_cast<int>(y));
        return c.r;
    }
};

engine::SpriteRef Rounded(const char* name, int w, int h, float r) {
    engine::PixelImage img(w, h);
    engine::PaintRoundedRect(img, 0, 0, static_cast<float>(w), static_cast<float>(h), r, Color::White());
    return engine::MakeSprite(name, img, 1.f);
}

TEST(SlicedImage, CornersKeepTheirRadiusWhileTheMiddleStretches) {
    SliceScene s;
    s.Sliced({100, 100}, {800, 400}, Rounded("test/slice_panel", 64, 64, 24.f), 24);
    s.world.Frame(1.f / 60);
    EXPECT_LT(s.Lit(101, 101), 0.1f);   // the very corner is cut round
    EXPECT_LT(s.Lit(898, 498), 0.1f);
    EXPECT_GT(s.Lit(124, 124), 0.9f);   // inside the corner's arc
    EXPECT_GT(s.Lit(500, 102), 0.9f);   // the bottom edge between the corners is straight and full
    EXPECT_GT(s.Lit(500, 300), 0.9f);   // the stretched middle
}

TEST(SlicedImage, ABarThinnerThanTwoBordersHasNoGapInTheMiddle) {
    SliceScene s;
    s.Sliced({100, 100}, {600, 20}, Rounded("test/slice_bar", 32, 16, 8.f), 8);
    s.world.Frame(1.f / 60);
    for (float y = 103; y <= 117; y += 2) EXPECT_GT(s.Lit(400, y), 0.9f) << "row " << y;
}

TEST(SlicedImage, HorizontalFillNarrowsTheWholeSlice) {
    SliceScene s;
    engine::Image* bar = s.Sliced({100, 100}, {600, 40}, Rounded("test/slice_fill", 32, 16, 8.f), 8);
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    s.world.Frame(1.f / 60);
    EXPECT_GT(s.Lit(380, 120), 0.9f);
    EXPECT_LT(s.Lit(420, 120), 0.1f);
    EXPECT_LT(s.Lit(399, 101), 0.1f);  // the fill's end is rounded too
}

}  // namespace
