// A window's renderer: SDL's accelerated one on a GPU, the engine's software path where OpenGL is
// rasterised on the CPU, and on that path the window's frame is the one a headless frame draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/window_renderer_choice.hpp"
#include "render_test_scene.hpp"

namespace {

using engine::Color;

TEST(WindowRendererChoice, SoftwareRasterisersTakeTheSoftwarePathAndGpusKeepTheAcceleratedOne) {
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    };
    const Case cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "llvmpipe (LLVM 12.0.0, 128 bits)", true},
        {"opengl", "softpipe", true},
        {"opengl", "Gallium 0.4 on softpipe", true},
        {"opengl", "swrast", true},
        {"opengl", "Software Rasterizer", true},
        {"opengl", "LLVMPIPE", true},
        {"software", "", true},  // SDL found nothing better
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM, but a GPU
        {"opengles2", "Mali-G78", false},
        {"direct3d", "", false},  // not OpenGL: nothing to look at
        {"metal", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " / " + c.gl);
        const engine::WindowRendererChoice choice = engine::ChooseWindowRenderer(c.renderer, c.gl);
        EXPECT_EQ(choice.software, c.software);
        EXPECT_FALSE(choice.reason.empty());
        // The log names what was found.
        if (*c.gl) {
            EXPECT_NE(choice.reason.find(c.gl), std::string::npos) << choice.reason;
        }
    }
}

// The same crowd of sprites (opaque, translucent, tinted, additive, mirrored, scaled, turned) drawn by
// a window on the software path and by a headless frame.
std::vector<uint32_t> DrawCrowd(bool windowed, bool* softwareWindow = nullptr) {
    engine::World world;
    auto made = windowed ? engine::RenderSystem::CreateWindowed("Aurafall", 160, 120)
                         : engine::RenderSystem::CreateHeadless(160, 120);
    if (!made) return {};
    engine::RenderSystem* rs = world.AddModule(std::move(made));
    if (softwareWindow) *softwareWindow = rs->softwareWindow();
    rs->camera().position = {0, 0, -10};
    rs->camera().orthographicSize = 6.f;
    rs->camera().background = Color::Hex(0x203040);
    engine::PixelImage art(13, 9, Color::Clear());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            if ((x + y) % 4 != 0) art.Set(x, y, Color{x / 12.f, y / 8.f, (x * y % 5) / 4.f, x < 3 ? 0.5f : 1.f});
    auto sprite = engine::MakeSprite("window/crowd", art, 10.f, {0.3f, 0.2f});
    auto ground = engine::MakeSprite("window/ground", engine::PixelImage(8, 8, Color::Hex(0x336633)), 10.f);
    int n = 0;
    for (float y = -7.f; y <= 7.f; y += 1.9f)
        for (float x = -9.f; x <= 9.f; x += 2.3f, ++n) {
            auto* go = world.CreateObject("S" + std::to_string(n));
            go->transform().SetPosition({x, y, 0});
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->sprite = n % 7 == 0 ? ground : sprite;
            r->flipX = n % 2 == 1;
            r->transform().SetLocalScale({1.f + 0.5f * (n % 4), 1.f + 0.5f * (n % 3), 1});
            if (n % 8 == 3) r->transform().SetRotation({27.f + 11.f * n, false});
            if (n % 5 == 1) r->color = {1.f, 0.6f, 0.3f, 1.f};
            if (n % 5 == 2) r->color.a = 0.45f;
            if (n % 6 == 4) r->material = {Color{0.5f, 1.f, 1.f, 1.f}, true, engine::SpriteVariant::Normal};
        }
    // Enough frames for the screen-scaled copies to be made and drawn as runs.
    for (int i = 0; i < 5; ++i) world.Frame(1.f / 60.f);
    std::vector<uint32_t> px;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const Color c = rs->ReadPixel(x, y);
            px.push_back(uint32_t(c.r * 255.f + 0.5f) << 16 | uint32_t(c.g * 255.f + 0.5f) << 8 | uint32_t(c.b * 255.f + 0.5f));
        }
    return px;
}

TEST(WindowRendering, WithoutAGpuTheWindowShowsWhatAHeadlessFrameDraws) {
    engine::log::Capture capture;
    bool software = false;
    // The test environment's video driver is SDL's dummy one, which has no OpenGL at all.
    const std::vector<uint32_t> window = DrawCrowd(true, &software);
    if (window.empty()) GTEST_SKIP() << "no window could be made here";
    EXPECT_TRUE(software);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Info, "Renderer: the engine's software path"));
    const std::vector<uint32_t> headless = DrawCrowd(false);
    ASSERT_EQ(window.size(), headless.size());
    int differing = 0, first = -1, lit = 0;
    for (size_t i = 0; i < window.size(); ++i) {
        lit += headless[i] != 0x203040u;
        if (window[i] != headless[i] && differing++ == 0) first = int(i);
    }
    EXPECT_GT(lit, 160 * 120 / 4);
    EXPECT_EQ(differing, 0) << "first at (" << first % 160 << ", " << first / 160 << ")";
}

}  // namespace
