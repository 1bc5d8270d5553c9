// Our sprite art: palettes, painters, and sprites whose textures come and go with the renderer.
#include "engine/core/log.hpp"
#include "render_test_scene.hpp"

namespace {

using engine::Color;
using engine::PixelImage;

TEST(PixelArt, GridCharactersTakeTheirPaletteColours) {
    // The capture has to be in place before PixelArt runs, because the warning it logs is checked
    // at the end.
    engine::log::Capture logs;
    // Each string is one row and each character one pixel, so At(x, y) reads character x of row y.
    // A space and a dot both give a clear pixel without a palette entry.
    PixelImage img = engine::PixelArt({"ab.", " ba", "aXb"}, {{'a', Color::Hex(0xff0000)}, {'b', Color::Hex(0x00ff00)}});
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 3);
    EXPECT_EQ(img.At(0, 0), Color::Hex(0xff0000));
    EXPECT_EQ(img.At(1, 0), Color::Hex(0x00ff00));
    EXPECT_EQ(img.At(2, 0), Color::Clear());
    EXPECT_EQ(img.At(0, 1), Color::Clear());
    EXPECT_EQ(img.At(1, 2), Color::Hex(0xff00ff)) << "a typo shows as magenta";
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "'X'"));
}

TEST(PixelArt, RaggedRowsArePaddedAndUpscaleAndFlipKeepPixels) {
    engine::log::Capture logs;
    // The widest row sets the width, so the second row is one short and (1, 1) is padded with a
    // clear pixel.
    PixelImage img = engine::PixelArt({"ab", "a"}, {{'a', Color::White()}, {'b', Color::Black()}});
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.At(1, 1), Color::Clear());
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "rows"));

    // Each source pixel becomes a 3x3 block: (5, 2) comes from (1, 0), which is black, and (2, 5)
    // from (0, 1), which is white.
    PixelImage big = engine::Upscale(img, 3);
    EXPECT_EQ(big.width, 6);
    EXPECT_EQ(big.At(5, 2), Color::Black());
    EXPECT_EQ(big.At(2, 5), Color::White());
    PixelImage flipped = engine::FlipHorizontal(img);
    EXPECT_EQ(flipped.At(0, 0), Color::Black());
    EXPECT_EQ(flipped.At(1, 0), Color::White());
}

TEST(Painters, ShapesFillInsideLeaveOutsideAndBlendOver) {
    PixelImage img(40, 40);
    engine::PaintCircle(img, {20, 20}, 8, Color::Hex(0xff0000));
    EXPECT_EQ(img.At(20, 20), Color::Hex(0xff0000));
    EXPECT_EQ(img.At(20, 30).a, 0.f);
    // The rim lies at x = 20 + 8 = 28. Summing the alpha of the two columns beside it leaves open
    // how they share the coverage.
    float edge = img.At(27, 20).a + img.At(28, 20).a;
    EXPECT_GT(edge, 0.2f) << "antialiased rim";

    engine::PaintRing(img, {20, 20}, 15, 2, Color::White());
    EXPECT_GT(img.At(35, 20).a, 0.95f);
    EXPECT_EQ(img.At(20, 20), Color::Hex(0xff0000)) << "a ring leaves its middle alone";

    // The square stays clear of the circle and ring already in this image. Pixel (0, 0) is about
    // 4.9 from the corner's centre at (4, 4), beyond the radius of 4.
    engine::PaintRoundedRect(img, 0, 0, 10, 10, 4, Color::Hex(0x0000ff));
    EXPECT_EQ(img.At(5, 5), Color::Hex(0x0000ff));
    EXPECT_LT(img.At(0, 0).a, 0.5f) << "the corner is rounded off";

    PixelImage glow(21, 21);
    // The corner pixel is more than 14 away from the centre, past the radius of 10, so it must
    // stay untouched.
    engine::PaintSoftGlow(glow, {10.5f, 10.5f}, 10, Color::White());
    EXPECT_GT(glow.At(10, 10).a, glow.At(14, 10).a);
    EXPECT_EQ(glow.At(0, 0).a, 0.f);

    PixelImage sky(2, 11);
    engine::PaintVerticalGradient(sky, Color::Black(), Color::White());
    // Row 5 is halfway between rows 0 and 10, so it is an even mix of the two end colours.
    EXPECT_NEAR(sky.At(0, 5).r, 0.5f, 1e-4f);
    // Half-transparent red over opaque blue gives an even mix, still opaque.
    PixelImage mix(1, 1, Color::Hex(0x0000ff));
    mix.Blend(0, 0, Color::Hex(0xff0000, 0.5f));
    EXPECT_NEAR(mix.At(0, 0).r, 0.5f, 1e-4f);
    EXPECT_NEAR(mix.At(0, 0).b, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mix.At(0, 0).a, 1.f);
}

TEST(SpriteCache, SpritesMadeBeforeTheRendererGetTexturesWhenItComesAndLoseThemWhenItGoes) {
    // At 4 pixels per unit the 8x4 image is 2 units wide and 1 high. The pivot is at the bottom
    // centre, so the sprite drawn at the origin below is sampled at y = 0.5, its middle.
    auto early = engine::MakeSprite("cache/early", PixelImage(8, 4, Color::White()), 4.f, {0.5f, 0.f});
    EXPECT_EQ(early->rect.w, 8);
    EXPECT_EQ(early->rect.h, 4);
    EXPECT_EQ(early->SizeInUnits().x, 2.f);
    // The texture is only sure to be null if no renderer is alive at this point.
    if (!engine::RenderSystem::Get()) {
        EXPECT_EQ(early->texture, nullptr);
    }
    EXPECT_EQ(engine::FindSprite("cache/early"), early);
    EXPECT_EQ(engine::FindSprite("cache/none"), nullptr);
    {
        // The renderer lives until this block closes, while the sprite handle outlasts it, so the
        // check after the block sees the texture released.
        rendertest::RenderScene s;
        EXPECT_NE(early->texture, nullptr);
        // Drawing it works: the texture belongs to this renderer.
        s.Add("Early", early, {0, 0, 0});
        s.Frame();
        EXPECT_TRUE(rendertest::Near(s.At({0, 0.5f}), Color::White()));
    }
    EXPECT_EQ(early->texture, nullptr) << "no texture may outlive its renderer";
}

TEST(SpriteCache, RemakingANameUpdatesTheSpriteInPlaceAndFramesShareOneStrip) {
    rendertest::RenderScene s;
    auto a = engine::MakeSprite("cache/remade", PixelImage(4, 4, Color::White()), 16.f);
    // Code already holding the first handle sees the new 6x2 image without fetching the sprite
    // again.
    auto b = engine::MakeSprite("cache/remade", PixelImage(6, 2, Color::Black()), 16.f);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->rect.w, 6);

    // Frames are packed left to right: the first is 3 wide, so the second starts at x = 3 and
    // keeps its own width of 5. Each is registered under the strip's name plus its index.
    auto frames = engine::MakeSpriteFrames("cache/anim", {PixelImage(3, 3), PixelImage(5, 2)}, 16.f);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->texture, frames[1]->texture);
    EXPECT_EQ(frames[1]->rect.x, 3);
    EXPECT_EQ(frames[1]->rect.w, 5);
    EXPECT_EQ(frames[1]->name, "cache/anim/1");
    EXPECT_EQ(engine::FindSprite("cache/anim/1"), frames[1]);
}

}  // namespace

namespace {

// Fully opaque art is marked so the renderer can skip blending; any transparent pixel clears the mark.
TEST(SpriteArtOpacity, OnlyFullyOpaqueImagesAreMarkedOpaque) {
    engine::PixelImage solid(4, 4, engine::Color::Hex(0x336699));
    engine::PixelImage holed = solid;
    holed.Set(2, 1, engine::Color::Clear());
    // No pixel is fully clear here, but half alpha still needs blending, so the mark must be
    // withheld.
    engine::PixelImage faint(4, 4, engine::Color::Hex(0x336699, 0.5f));
    EXPECT_TRUE(engine::MakeSprite("test/opacity_solid", solid, 16.f)->opaque);
    EXPECT_FALSE(engine::MakeSprite("test/opacity_holed", holed, 16.f)->opaque);
    EXPECT_FALSE(engine::MakeSprite("test/opacity_faint", faint, 16.f)->opaque);
}

}  // namespace
