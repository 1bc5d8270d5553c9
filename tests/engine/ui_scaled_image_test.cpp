// Ready-made scaled looks of UI images in the software renderer: a scaled or tinted image settles into
// a shared 1:1 copy that shows the same picture, follows every change of colour or size, leaves images
// in motion alone, and the cache stays within its bounds without evicting what the frame still draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scaled_image_cache.hpp"
#include "engine/ui/ui_system.hpp"
#include "harness/allocation_count.hpp"

namespace {
using engine::Color;
using engine::Vec2;

// 4 x 4 art in four quarters (red, green, blue, half-transparent white), so scaling and tint show.
engine::SpriteRef Quarters() {
    engine::PixelImage img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.Set(x, y, y < 2 ? (x < 2 ? Color::Hex(0xff0000) : Color::Hex(0x00ff00))
                                : (x < 2 ? Color::Hex(0x0000ff) : Color{1, 1, 1, 0.5f}));
    return engine::MakeSprite("test/scaled_quarters", img, 1.f);
}

struct ScaledScene {
    engine::World world;
    engine::RenderSystem* rs = nullptr;
    engine::UISystem* ui = nullptr;
    engine::GameObject* canvas = nullptr;
    // 320 x 180 pixels at a canvas scale of 1/6: one canvas unit per pixel is simpler, so the canvas
    // is given that reference size.
    ScaledScene() {
        rs = world.AddModule(engine::RenderSystem::CreateHeadless(320, 180));
        rs->camera().background = Color::Hex(0x202020);
        ui = world.AddModule(std::make_unique<engine::UISystem>());
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->referenceResolution = {320, 180};
    }
    engine::Image* Add(Vec2 at, Vec2 size, const engine::SpriteRef& sprite, Color tint = Color::White()) {
        auto* rt = engine::RectTransform::CreateObject("Img", canvas);
        rt->Place({0, 0}, at, size);
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        img->sprite = sprite;
        img->SetColor(tint);
        return img;
    }
    void Frame() { world.Frame(1.f / 60); }
    // Pixels in canvas units (y up).
    Color At(int x, int y) { return rs->ReadPixel(x, 180 - 1 - y); }
    engine::ScaledImageCache& cache() { return ui->scaledImages(); }
};

bool Near(Color a, Color b, float tol = 3.f / 255.f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Every pixel of a region, compared between two snapshots.
struct Snapshot {
    std::vector<Color> px;
    static Snapshot Of(ScaledScene& s, int x0, int y0, int w, int h) {
        Snapshot out;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) out.px.push_back(s.At(x, y));
        return out;
    }
    int Differing(const Snapshot& o) const {
        int n = 0;
        for (size_t i = 0; i < px.size(); ++i) n += Near(px[i], o.px[i]) ? 0 : 1;
        return n;
    }
};

TEST(ScaledImages, ASettledScaledTintedImageShowsTheSamePictureFromOneSharedCopy) {
    struct Case {
        const char* what;
        Vec2 size;
        Color tint;
        int border = 0;
        float x = 0;  // a fraction of a pixel moves where sliced cells are rounded to
    };
    const Case cases[] = {
        {"grown 4 to 30", {30, 30}, Color::White()},
        {"grown unevenly to 13 x 7", {13, 7}, Color::White()},
        {"shrunk to 3", {3, 3}, Color::White()},
        {"1:1 but tinted", {4, 4}, Color{0.75f, 0.9f, 1.f, 1.f}},
        {"grown, tinted and faded", {24, 24}, Color{1.f, 0.8f, 0.7f, 0.6f}},
        {"nine-sliced bar", {45, 9}, Color{0.9f, 0.3f, 0.3f, 0.9f}, 1},
        {"nine-sliced panel off the pixel grid", {33.4f, 20.6f}, Color::White(), 1, 0.45f},
    };
    const engine::SpriteRef sprite = Quarters();
    for (const Case& c : cases) {
        ScaledScene s;
        for (int i = 0; i < 3; ++i) s.Add({10.f + 50.f * i + c.x, 20}, c.size, sprite, c.tint)->sliceBorder = c.border;
        s.Frame();  // drawn directly: the look is new
        EXPECT_EQ(s.cache().size(), 0u) << c.what;
        const Snapshot direct = Snapshot::Of(s, 0, 0, 170, 60);
        s.Frame();  // the look held: drawn from one ready-made copy
        EXPECT_EQ(s.cache().madeCount(), 1) << c.what << ": three images of one look share it";
        EXPECT_EQ(Snapshot::Of(s, 0, 0, 170, 60).Differing(direct), 0) << c.what;
    }
}

TEST(ScaledImages, ChangesOfColourSizeOrSpriteShowAtOnceAndImagesInMotionMakeNothing) {
    ScaledScene s;
    const engine::SpriteRef sprite = Quarters();
    engine::Image* img = s.Add({20, 20}, {40, 40}, sprite);
    s.Frame();
    s.Frame();
    ASSERT_EQ(s.cache().madeCount(), 1);
    EXPECT_TRUE(Near(s.At(25, 25), Color::Hex(0x0000ff))) << "bottom-left quarter of the art (its lower rows)";

    img->SetColor(Color{0.f, 1.f, 1.f, 1.f});  // the red quarter turns black
    s.Frame();
    EXPECT_TRUE(Near(s.At(25, 55), Color::Black())) << "the new tint shows in the first frame";
    img->SetColor(Color::White());
    s.Frame();
    EXPECT_TRUE(Near(s.At(25, 55), Color::Hex(0xff0000))) << "back to the settled look";

    img->rectTransform()->sizeDelta = {20, 20};
    s.Frame();
    EXPECT_TRUE(Near(s.At(50, 50), Color::Hex(0x202020))) << "the smaller size shows at once";

    engine::PixelImage green(2, 2);
    for (auto& p : green.pixels) p = Color::Hex(0x00ff00);
    img->sprite = engine::MakeSprite("test/scaled_green", green, 1.f);
    s.Frame();
    s.Frame();
    EXPECT_TRUE(Near(s.At(25, 25), Color::Hex(0x00ff00))) << "another sprite is another look";

    // A size that changes every frame (a pop or a growing bar) is drawn directly each time.
    const int before = s.cache().madeCount();
    for (int i = 0; i < 10; ++i) {
        img->rectTransform()->sizeDelta = {30.f + i, 30.f + i};
        s.Frame();
    }
    EXPECT_EQ(s.cache().madeCount(), before);
    EXPECT_TRUE(Near(s.At(20 + 38, 20 + 38), Color::Hex(0x00ff00))) << "the last size is drawn in full";
}

// A nine-sliced bar sliding slowly (the health trail: each pixel step held a frame or two) is drawn
// from its own copy, remade in its own room, and shows what the shared copy shows at that width; it
// makes no shared copy per step, allocates nothing once its room has met its widest look, and still
// draws from its own copy once it has come to rest at a width it never held.
TEST(ScaledImages, ASlidingNineSlicedBarDrawsFromItsOwnCopyInMotionAndAtRest) {
    const engine::SpriteRef sprite = Quarters();
    const Color tint{0.9f, 0.3f, 0.3f, 0.9f};
    ScaledScene s;
    engine::Image* bar = s.Add({10, 20}, {120, 9}, sprite, tint);
    bar->sliceBorder = 1;
    s.Frame();
    s.Frame();
    ASSERT_EQ(s.cache().madeCount(), 1) << "the bar at rest shares a ready-made copy";
    auto slide = [&](float from, float to) {
        const int steps = static_cast<int>(std::fabs(to - from));
        for (int i = 0; i <= steps * 2; ++i) {
            bar->rectTransform()->sizeDelta = {from + (to - from) * (i / 2) / float(steps), 9};
            s.Frame();
        }
    };
    slide(120, 60);
    EXPECT_EQ(s.cache().madeCount(), 1) << "no shared copy per step";
    const Snapshot sliding = Snapshot::Of(s, 0, 0, 170, 60);
    // Back up and down again: the room has met the widest look.
    slide(60, 120);
    const long long before = test::AllocationCount();
    slide(120, 60);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(s.cache().madeCount(), 1);

    const long long beforeRest = test::AllocationCount();
    for (int i = 0; i < 61; ++i) s.Frame();
    EXPECT_EQ(test::AllocationCount() - beforeRest, 0) << "coming to rest at a new width allocates nothing";
    EXPECT_EQ(s.cache().madeCount(), 1) << "held a second: its own copy still shows it";
    EXPECT_EQ(Snapshot::Of(s, 0, 0, 170, 60).Differing(sliding), 0);

    ScaledScene still;
    engine::Image* rest = still.Add({10, 20}, {60, 9}, sprite, tint);
    rest->sliceBorder = 1;
    still.Frame();
    still.Frame();
    ASSERT_EQ(still.cache().madeCount(), 1);
    EXPECT_EQ(Snapshot::Of(still, 0, 0, 170, 60).Differing(sliding), 0) << "the same picture as the shared copy";
}

// A filling bar over something in the world drifts with the camera: as its corners cross pixel edges
// it is cut a pixel wider or taller, then back, while its fill grows. Its own copy's room grows once,
// at its first look in motion, for the bar filled and a pixel more each way; the rest of the drift
// and the whole fill allocate nothing.
TEST(ScaledImages, ADriftingFillingBarGrowsItsOwnRoomOnce) {
    ScaledScene s;
    engine::Image* bar = s.Add({10, 20}, {120, 9}, Quarters(), Color{0.9f, 0.3f, 0.3f, 0.9f});
    bar->sliceBorder = 1;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->SetFillAmount(0.4f);
    s.Frame();
    s.Frame();
    auto drift = [&](int frame) {
        const float t = static_cast<float>(frame);
        bar->rectTransform()->Place({0, 0}, {10.f + 0.37f * t, 20.f + 0.29f * t}, {120, 9});
        bar->SetFillAmount(0.4f + 0.01f * t);
        s.Frame();
    };
    drift(1);  // the first look in motion makes the room
    const long long before = test::AllocationCount();
    for (int frame = 2; frame <= 60; ++frame) drift(frame);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(s.cache().madeCount(), 1) << "the bar in motion makes no shared copy";
}

TEST(ScaledImages, TheCacheEvictsTheLeastRecentlyUsedLooksButNeverOnesOfTheCurrentFrame) {
    ScaledScene s;
    const engine::SpriteRef sprite = Quarters();
    s.Frame();  // the UI module meets its renderer
    engine::ScaledImageCache cache(2, 1u << 20);
    cache.SetRenderer(s.rs->sdl());
    auto key = [&](int size) { return engine::ScaledImageCache::MakeKey(sprite->texture, sprite->rect, size, size, {255, 255, 255, 255}); };
    ASSERT_NE(cache.Get(key(8), *sprite, engine::SpriteVariant::Normal, 1), nullptr);
    ASSERT_NE(cache.Get(key(9), *sprite, engine::SpriteVariant::Normal, 2), nullptr);
    EXPECT_NE(cache.Get(key(8), *sprite, engine::SpriteVariant::Normal, 3), nullptr);  // 8 is now the newer
    EXPECT_NE(cache.Get(key(10), *sprite, engine::SpriteVariant::Normal, 4), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.madeCount(), 3);
    cache.Get(key(8), *sprite, engine::SpriteVariant::Normal, 5);
    EXPECT_EQ(cache.madeCount(), 3) << "8 stayed; 9 went";
    cache.Get(key(9), *sprite, engine::SpriteVariant::Normal, 5);
    EXPECT_EQ(cache.madeCount(), 4);
    // Both held looks are drawn in frame 5: a third one is refused, and drawn directly by its image.
    EXPECT_EQ(cache.Get(key(11), *sprite, engine::SpriteVariant::Normal, 5), nullptr);
    EXPECT_EQ(cache.size(), 2u);

    engine::ScaledImageCache small(8, 100);  // a 10 x 10 look fits, an 11 x 11 one never does
    small.SetRenderer(s.rs->sdl());
    EXPECT_NE(small.Get(key(10), *sprite, engine::SpriteVariant::Normal, 1), nullptr);
    EXPECT_EQ(small.Get(key(11), *sprite, engine::SpriteVariant::Normal, 2), nullptr);
    EXPECT_LE(small.pixels(), 100u);
}

TEST(ScaledImages, ASpriteWithoutPixelsAndAnotherRendererAreDrawnDirectly) {
    ScaledScene s;
    s.Frame();
    // A hand-made sprite over a texture of its own: nothing to make a copy from.
    engine::PixelImage red(2, 2);
    for (auto& p : red.pixels) p = Color::Hex(0xff0000);
    const engine::SpriteRef art = engine::MakeSprite("test/scaled_handmade_art", red, 1.f);
    auto handMade = std::make_shared<engine::Sprite>(*art);
    handMade->sheet = -1;
    s.Add({20, 20}, {30, 30}, handMade);
    s.Frame();
    s.Frame();
    EXPECT_TRUE(Near(s.At(35, 35), Color::Hex(0xff0000)));
    EXPECT_EQ(s.cache().madeCount(), 0);

    // Drawing the canvases with a renderer of a test's own uses no ready-made looks.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(surface);
    s.Add({100, 20}, {30, 30}, Quarters());
    s.ui->DrawCanvases(other, engine::CanvasMode::ScreenSpace);
    s.ui->DrawCanvases(other, engine::CanvasMode::ScreenSpace);
    EXPECT_EQ(s.cache().madeCount(), 0);
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(surface);
}

}  // namespace
