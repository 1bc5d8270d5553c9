// Sprite materials: tint, the white-silhouette and greyscale looks made from a sprite's pixels, and
// the outlined copy content makes once.
#include "render_test_scene.hpp"

#include "engine/core/log.hpp"

namespace {

using engine::Color;
using engine::SpriteMaterial;
using engine::SpriteVariant;
using rendertest::Near;
using rendertest::RenderScene;
using rendertest::Str;

const Color kRed = Color::Hex(0xff0000), kGreen = Color::Hex(0x00ff00);

// One sprite, drawn in each material and read back at its centre, over a black background.
TEST(SpriteMaterials, EachMaterialDrawsTheSpriteInItsLook) {
    struct Case {
        const char* what;
        SpriteMaterial material;
        Color expected;
    };
    const float grey = 0.587f;  // the luminance of pure green
    // A silhouette is tinted after its pixels turn white, so a red tint gives red; tinting the
    // green sprite directly would give black. Half grey times green leaves 0.5 in green and 0
    // elsewhere.
    const Case cases[] = {
        {"normal", {}, kGreen},
        {"white silhouette", {Color::White(), false, SpriteVariant::WhiteSilhouette}, Color::White()},
        {"silhouette tinted red: a red flash", {kRed, false, SpriteVariant::WhiteSilhouette}, kRed},
        {"greyscale", {Color::White(), false, SpriteVariant::Greyscale}, {grey, grey, grey, 1}},
        {"tint multiplies", {{0.5f, 0.5f, 0.5f, 1}, false, SpriteVariant::Normal}, {0, 0.5f, 0, 1}},
        {"additive over black", {Color::White(), true, SpriteVariant::Normal}, kGreen},
    };
    RenderScene s;
    // One renderer goes through all the cases in turn, so each also shows that nothing of the look
    // before it lingers.
    auto* r = s.Add("Slime", RenderScene::Solid("material/green", kGreen), {0, 0, 0});
    for (const Case& c : cases) {
        r->material = c.material;
        s.Frame();
        Color got = s.At({0, 0});
        EXPECT_TRUE(Near(got, c.expected)) << c.what << ": " << Str(got);
    }
    r->material = {};
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), kGreen)) << "swapping back restores the sprite's own look";
}

TEST(SpriteMaterials, VariantsAreMadeOncePerStripAndAHandMadeSpriteDrawsNormally) {
    RenderScene s;
    std::vector<engine::PixelImage> frames{engine::PixelImage(10, 10, kRed), engine::PixelImage(10, 10, kGreen)};
    auto strip = engine::MakeSpriteFrames("material/strip", frames, 10.f);
    ASSERT_EQ(strip.size(), 2u);
    // The frames share one texture, so a variant is made for the whole strip, and frame 1 finds
    // the one that this request for frame 0 made.
    SDL_Texture* white0 = engine::SpriteTexture(*strip[0], SpriteVariant::WhiteSilhouette);
    ASSERT_NE(white0, nullptr);
    EXPECT_NE(white0, strip[0]->texture);
    EXPECT_EQ(engine::SpriteTexture(*strip[1], SpriteVariant::WhiteSilhouette), white0) << "frames share the strip's variant";
    EXPECT_EQ(engine::SpriteTexture(*strip[0], SpriteVariant::WhiteSilhouette), white0) << "made once";
    EXPECT_NE(engine::SpriteTexture(*strip[0], SpriteVariant::Greyscale), white0);

    engine::Sprite byHand = *strip[0];
    byHand.sheet = -1;
    // The copied sprite still carries the variant pointers made above. Clearing them, with sheet
    // at -1, leaves nothing to take the look from, and SpriteTexture falls back to the sprite's
    // own texture rather than null.
    for (auto& t : byHand.variantTextures) t = nullptr;
    EXPECT_EQ(engine::SpriteTexture(byHand, SpriteVariant::Greyscale), byHand.texture);

    // Remaking the strip in place drops the old variants with the old texture.
    engine::MakeSpriteFrames("material/strip", frames, 10.f);
    // The pointers in strip see the change because remaking writes into the same Sprite objects.
    // The variant stays null until it is asked for again, and is then made anew.
    EXPECT_EQ(strip[0]->variantTextures[int(SpriteVariant::WhiteSilhouette)], nullptr);
    EXPECT_NE(engine::SpriteTexture(*strip[0], SpriteVariant::WhiteSilhouette), nullptr);
}

TEST(SpriteMaterials, PixelVariantsKeepAlpha) {
    engine::PixelImage img(2, 1);
    img.Set(0, 0, {0.2f, 0.4f, 0.6f, 0.5f});
    img.Set(1, 0, Color::Clear());
    engine::PixelImage white = engine::WhiteSilhouette(img), grey = engine::Greyscale(img);
    EXPECT_EQ(white.At(0, 0), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(white.At(1, 0).a, 0.f) << "clear stays clear";
    // Here 0.0598 + 0.2348 + 0.0684 = 0.363. Alpha takes no part, so a half-transparent pixel is
    // not darkened.
    const float y = 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f;
    EXPECT_NEAR(grey.At(0, 0).r, y, 1e-6f);
    EXPECT_EQ(grey.At(0, 0).r, grey.At(0, 0).b);
    EXPECT_EQ(grey.At(0, 0).a, 0.5f);
}

TEST(SpriteMaterials, AnOutlineRingsTheVisiblePixelsAndKeepsThemInPlace) {
    // A plus sign: the outline fills the corners around it but never a pixel of the art.
    const Color o = Color::Hex(0xffff00);
    engine::PixelImage plus = engine::PixelArt({".#.", "###", ".#."}, {{'#', kRed}});
    engine::PixelImage out = engine::Outlined(plus, o, 1);
    ASSERT_EQ(out.width, 5);
    ASSERT_EQ(out.height, 5);
    // One pixel is added on each side, so art pixel (x, y) moves to (x + 1, y + 1). Only pixels
    // that share a side with the art are ringed: (1, 0) touches it just at a corner and stays
    // clear.
    const char* expected[] = {"..o..", ".o#o.", "o###o", ".o#o.", "..o.."};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            char want = expected[y][x];
            Color got = out.At(x, y);
            Color wantColor = want == '#' ? kRed : want == 'o' ? o : Color::Clear();
            EXPECT_EQ(got, wantColor) << "pixel " << x << ", " << y;
        }

    // As a sprite: drawn at the same place, the art lands on the same pixels, with the outline around.
    RenderScene s;
    // 20 pixels at 10 a unit, with the pivot at the bottom centre, cover x from -1 to 1 and y from
    // 0 to 2. The 2-pixel outline adds 0.2 units on each side, so green ends at x = 1.2 and 1.35
    // shows the background.
    auto source = engine::MakeSprite("material/square", engine::PixelImage(20, 20, kRed), 10.f, {0.5f, 0.f});
    auto outlined = engine::MakeOutlinedSprite("material/square-outlined", *source, kGreen, 2);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->rect.w, 24);
    EXPECT_EQ(engine::FindSprite("material/square-outlined"), outlined);
    s.Add("Chest", outlined, {0, 0, 0});
    s.Frame();
    // The pivot has to move up by the outline's 2 pixels. Left on the copy's bottom edge, it would
    // lift the art by 0.2 units and this point would be green.
    EXPECT_TRUE(Near(s.At({0, 0.05f}), kRed)) << "the bottom row stays at the pivot: " << Str(s.At({0, 0.05f}));
    EXPECT_TRUE(Near(s.At({0, 1.95f}), kRed));
    EXPECT_TRUE(Near(s.At({0, -0.1f}), kGreen)) << "outline below the feet: " << Str(s.At({0, -0.1f}));
    EXPECT_TRUE(Near(s.At({1.1f, 1.f}), kGreen)) << Str(s.At({1.1f, 1.f}));
    EXPECT_TRUE(Near(s.At({1.35f, 1.f}), Color::Black()));

    engine::log::Capture capture;
    engine::Sprite byHand;
    byHand.name = "by-hand";
    // The call gives null instead of a sprite, and the warning carries the source's name, not the
    // one asked for the copy.
    EXPECT_EQ(engine::MakeOutlinedSprite("material/none", byHand, kGreen), nullptr);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Warning, "by-hand"));
}

}  // namespace
