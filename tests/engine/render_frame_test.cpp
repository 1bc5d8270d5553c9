// The rest of a frame: the camera (projection, follow, zoom), lines, bloom, the flash, draw hooks in
// their stages, and saving a frame as PNG.
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/render/line_renderer.hpp"
#include "render_test_scene.hpp"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using rendertest::Near;
using rendertest::RenderScene;
using rendertest::Str;

TEST(Camera, ProjectsWorldToScreenAndBack) {
    engine::Camera cam;
    cam.viewport = {1280, 720};
    cam.orthographicSize = 2.f;  // the lobby gate's zoom
    cam.position = {0, 1.81f, -10};
    // Half the view's height is orthographicSize units, so the scale is 720 / (2 * 2) = 180 pixels
    // a unit. One unit right and up of the camera lands at 640 + 180 = 820 and 360 - 180 = 180.
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 180.f);
    Vec2 centre = cam.WorldToScreen({0, 1.81f, 0});
    EXPECT_FLOAT_EQ(centre.x, 640.f);
    EXPECT_FLOAT_EQ(centre.y, 360.f);
    Vec2 up = cam.WorldToScreen({1, 2.81f, 0});
    EXPECT_FLOAT_EQ(up.x, 820.f);
    EXPECT_FLOAT_EQ(up.y, 180.f) << "world y up is screen y down";
    // Only x and y are compared, because a screen point carries no depth to recover.
    Vec3 back = cam.ScreenToWorld(up);
    EXPECT_NEAR(back.x, 1.f, 1e-4f);
    EXPECT_NEAR(back.y, 2.81f, 1e-4f);
    // The offset moves the view's centre, so the world shifts the other way: 0.5 * 180 = 90 pixels
    // left, and 640 - 90 = 550.
    cam.shakeOffset = {0.5f, 0};
    EXPECT_FLOAT_EQ(cam.WorldToScreen({0, 1.81f, 0}).x, 550.f) << "shake moves the view, not the rig";
    EXPECT_FLOAT_EQ(cam.position.x, 0.f);
}

// Following takes x and y from the target during Frame and leaves the camera's own z of -10,
// although the hero stands at z 0.
TEST(Camera, FollowsItsTargetAtCameraStepKeepingDepth) {
    RenderScene s;
    engine::GameObject* hero = s.world.CreateObject("Hero");
    hero->transform().SetPosition({3, -2, 0});
    s.rs->camera().followTarget = hero;
    s.Frame();
    EXPECT_EQ(s.rs->camera().position, (Vec3{3, -2, -10}));

    // A target that is gone leaves the camera where it was.
    engine::Destroy(hero);
    // Nothing here clears followTarget, so the frame itself has to cope with the destroyed hero.
    s.Frame();
    EXPECT_EQ(s.rs->camera().position, (Vec3{3, -2, -10}));
}

TEST(LineRendering, SolidLineCoversItsBandAndTakesANewLookAtOnce) {
    RenderScene s;
    engine::GameObject* go = s.world.CreateObject("Chain");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPosition(0, {-5, -3, 0});
    line->SetPosition(1, {5, 3, 0});
    line->width = 0.6f;
    // With no sprite in the material, its colour alone fills the band.
    line->material = {nullptr, Color::Hex(0x00ff00), false};
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), Color::Hex(0x00ff00))) << Str(s.At({0, 0}));
    EXPECT_TRUE(Near(s.At({2.5f, 1.5f}), Color::Hex(0x00ff00)));
    // (0, 1.5) lies about 1.29 units from the centre line, well beyond the half width of 0.3. (6,
    // 3.6) is on the same slope but past the end point, so it catches a line drawn too long.
    EXPECT_TRUE(Near(s.At({0, 1.5f}), Color::Black())) << "off the band";
    EXPECT_TRUE(Near(s.At({6, 3.6f}), Color::Black())) << "past the end";

    // Swapping the material (a flicker frame) recolours the next frame.
    auto look = engine::MakeSprite("line/look", engine::PixelImage(8, 4, Color::Hex(0xff00ff)), 10.f);
    line->material = {look, Color::White(), false};
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), Color::Hex(0xff00ff))) << Str(s.At({0, 0}));

    // The drawn width is width * widthMultiplier, here 0.6 * 0, so the line vanishes with its
    // points and material untouched.
    line->widthMultiplier = 0.f;
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), Color::Black())) << "zero width draws nothing";
}

TEST(LineRendering, LocalPointsFollowTheObjectAndBadIndicesAreIgnored) {
    RenderScene s;
    engine::log::Capture logs;
    engine::GameObject* go = s.world.CreateObject("Beam");
    go->transform().SetPosition({0, 3, 0});
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    // A line has just the indices 0 and 1. Index 2 logs a warning and changes nothing, so the beam
    // still ends at its second point.
    line->SetPosition(2, {9, 9, 0});
    line->width = 1.f;
    line->material.color = Color::Hex(0xffff00);
    s.Frame();
    // In world space the beam runs from (-2, 3) to (2, 3), one unit thick. The origin would be lit
    // instead if the points were taken as world positions.
    EXPECT_TRUE(Near(s.At({0, 3}), Color::Hex(0xffff00)));
    EXPECT_TRUE(Near(s.At({0, 0}), Color::Black()));
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "two points"));
    EXPECT_EQ(line->GetPosition(1), (Vec3{2, 0, 0}));
}

// Sums the channels, so the range is 0 to 3 and the margins in the bloom test are on that scale.
float Brightness(RenderScene& s, Vec2 world) {
    Color c = s.At(world);
    return c.r + c.g + c.b;
}

TEST(Bloom, IntensityBrightensAroundAdditiveSprites) {
    RenderScene s;
    engine::PixelImage img(40, 40);
    engine::PaintSoftGlow(img, {20, 20}, 20, Color::Hex(0x4080ff));
    // 40 pixels at 10 a unit make the glow 4 units wide, so it ends at x = 2. The sample at 2.3 is
    // outside the sprite and gains light only through bloom.
    auto* glow = s.Add("Glow", engine::MakeSprite("bloom/glow", img, 10.f), {0, 0, 0});
    glow->material.additive = true;
    s.Add("Grey", RenderScene::Solid("bloom/grey", Color::Hex(0x404040), 10), {-5, 0, 0});
    s.Frame();
    float centreOff = Brightness(s, {0, 0}), haloOff = Brightness(s, {2.3f, 0}), greyOff = Brightness(s, {-5, 0});

    s.rs->bloomIntensity = 3.f;
    s.Frame();
    EXPECT_GT(Brightness(s, {0, 0}), centreOff + 0.2f);
    EXPECT_GT(Brightness(s, {2.3f, 0}), haloOff + 0.05f) << "the glow spreads past the sprite";
    EXPECT_GE(Brightness(s, {-5, 0}), greyOff) << "plain sprites are never darkened";

    // This has to come before the next Frame, which replaces the bloomed picture with the plain
    // one.
    if (::testing::Test::HasFailure()) s.rs->SavePng("bloom_failure.png");
    s.rs->bloomIntensity = 0.f;
    s.Frame();
    EXPECT_NEAR(Brightness(s, {0, 0}), centreOff, 0.01f) << "off again is the plain frame";
}

TEST(DrawHooks, StagesRunInOrderAndTheFlashCoversEverythingButTheOverlay) {
    RenderScene s;
    std::vector<engine::DrawStage> calls;
    using engine::DrawStage;
    // Hooks are registered in the reverse of the expected order, so the result must come from the
    // stages and not from the order of registration.
    for (DrawStage st : {DrawStage::Overlay, DrawStage::ScreenUI, DrawStage::WorldUI, DrawStage::World})
        s.rs->AddDrawHook(st, [&calls, st](SDL_Renderer*) { calls.push_back(st); });
    // The overlay paints the left half green; the flash turns the rest white.
    s.rs->AddDrawHook(DrawStage::Overlay, [](SDL_Renderer* r) {
        SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
        SDL_Rect left{0, 0, 80, 120};
        SDL_RenderFillRect(r, &left);
    });
    // If it were still registered, this hook would wipe what the World recorder had noted and the
    // comparison of calls would fail.
    int removed = s.rs->AddDrawHook(DrawStage::World, [&calls](SDL_Renderer*) { calls.clear(); });
    s.rs->RemoveDrawHook(removed);
    s.rs->flash = Color::White();
    s.Frame();
    EXPECT_EQ(calls, (std::vector<DrawStage>{DrawStage::World, DrawStage::WorldUI, DrawStage::ScreenUI, DrawStage::Overlay}));
    // x = 20 is inside the overlay's 80-pixel-wide rectangle, which is drawn after the flash; x =
    // 140 is outside it and shows the flash itself.
    EXPECT_TRUE(Near(s.rs->ReadPixel(20, 60), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(s.rs->ReadPixel(140, 60), Color::White()));

    s.rs->flash = Color::White().WithAlpha(0.f);
    s.Frame();
    EXPECT_TRUE(Near(s.rs->ReadPixel(140, 60), Color::Black()));
}

TEST(DrawHooks, AHookMayRemoveItselfWhileRunning) {
    RenderScene s;
    int runs = 0, id = 0;
    // The id is known only once AddDrawHook returns, so the hook captures it by reference; a copy
    // would hold 0. One run in two frames shows that a removal made from inside the hook takes
    // effect.
    id = s.rs->AddDrawHook(engine::DrawStage::ScreenUI, [&](SDL_Renderer*) {
        ++runs;
        s.rs->RemoveDrawHook(id);
    });
    s.Frame();
    s.Frame();
    EXPECT_EQ(runs, 1);
}

TEST(Screenshot, SavesTheFrameAsAPngOfTheSurfaceSize) {
    RenderScene s;
    s.Add("Red", RenderScene::Solid("png/red", Color::Hex(0xff0000)), {0, 0, 0});
    s.Frame();
    auto dir = std::filesystem::temp_directory_path() / ("aurafall_png_" + std::to_string(::getpid()));
    // Neither directory exists yet, so SavePng has to create the parents. The process id keeps
    // test runs side by side out of each other's folder.
    auto path = dir / "nested" / "frame.png";
    ASSERT_TRUE(s.rs->SavePng(path));
    SDL_Surface* back = IMG_Load(path.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 160);
    EXPECT_EQ(back->h, 120);
    // The loaded surface's format depends on the file, so it is converted to a known 32-bit layout
    // first. pitch counts bytes, so pitch / 4 is the row stride in pixels, and the index is row
    // 60, column 80.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    uint32_t centre = static_cast<uint32_t*>(rgba->pixels)[60 * (rgba->pitch / 4) + 80];
    EXPECT_EQ(centre & 0xffffffu, 0xff0000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, AnUnwritablePathFailsWithAnError) {
    RenderScene s;
    s.Frame();
    engine::log::Capture logs;
    EXPECT_FALSE(s.rs->SavePng("/proc/aurafall/cannot.png"));
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "screenshot"));
}

}  // namespace

namespace {

// An entrance raises the glow and flashes the screen, then loads the next scene: that scene opens plain.
TEST(RenderSceneState, BloomAndFlashEndWithTheSceneThatSetThem) {
    rendertest::RenderScene s;
    s.world.SetBuildList({{"Gate", [](engine::World&) {}}, {"Stage", [](engine::World&) {}}});
    s.world.LoadScene(0);
    s.rs->bloomIntensity = 8.f;
    s.rs->flash = engine::Color::White();
    s.Frame();
    s.world.LoadScene(1);
    // Both values are checked before another Frame, so LoadScene itself must have reset them.
    EXPECT_EQ(s.rs->bloomIntensity, 0.f);
    EXPECT_EQ(s.rs->flash.a, 0.f);
    s.Frame();
    EXPECT_TRUE(rendertest::Near(s.rs->ReadPixel(5, 5), engine::Color::Black())) << "no flash over the new scene";
}

}  // namespace
