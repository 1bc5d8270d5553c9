// Sprites drawn headless and read back: draw order (sorting layer, order, then the sort axis (0, 1, 0)),
// flips and mirrors, tint and alpha, rotation and scale, registration of copies.
#include "render_test_scene.hpp"

namespace {

using engine::Color;
using engine::Vec3;
using rendertest::Near;
using rendertest::RenderScene;
using rendertest::Str;

const Color kRed = Color::Hex(0xff0000), kBlue = Color::Hex(0x0000ff);

struct OrderCase {
    const char* what;
    int layerA, orderA;
    float yA;
    int layerB, orderB;
    float yB;
    bool aOnTop;
};

class SpriteOrder : public ::testing::TestWithParam<OrderCase> {};

// Two overlapping squares; the overlap shows whichever is drawn last.
TEST_P(SpriteOrder, OverlapShowsTheSpriteDrawnLast) {
    const OrderCase& c = GetParam();
    RenderScene s;
    auto* a = s.Add("A", RenderScene::Solid("order/red", kRed), {0, c.yA, 0});
    auto* b = s.Add("B", RenderScene::Solid("order/blue", kBlue), {0.5f, c.yB, 0});
    a->sortingLayer = c.layerA, a->sortingOrder = c.orderA;
    b->sortingLayer = c.layerB, b->sortingOrder = c.orderB;
    s.Frame();
    Color overlap = s.At({0.25f, (c.yA + c.yB) * 0.5f});
    EXPECT_TRUE(Near(overlap, c.aOnTop ? kRed : kBlue)) << c.what << ": " << Str(overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteOrder,
    ::testing::Values(
        // The sort axis: the one standing higher (3) is drawn behind the one at 2.
        OrderCase{"higher stands behind", 0, 0, 3.f, 0, 0, 2.f, false},
        OrderCase{"lower stands in front", 0, 0, 2.f, 0, 0, 3.f, true},
        OrderCase{"order in layer beats height", 0, 1, 3.f, 0, 0, 2.f, true},
        OrderCase{"sorting layer beats order", 1, -5, 3.f, 0, 9, 2.f, true},
        OrderCase{"lower layer is behind whatever its height", -1, 0, 2.f, 0, 0, 2.5f, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Left half red, right half blue.
engine::SpriteRef HalfAndHalf() {
    engine::PixelImage img(20, 20, kRed);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x) img.Set(x, y, kBlue);
    return engine::MakeSprite("flip/halves", img, 10.f);
}

struct FlipCase {
    bool flipX, mirror;  // mirror: the transform's (0, 180, 0) turn
    bool leftIsRed;
};
class SpriteFlip : public ::testing::TestWithParam<FlipCase> {};

TEST_P(SpriteFlip, FlipAndMirrorEachSwapSidesAndCancelOut) {
    const FlipCase& c = GetParam();
    RenderScene s;
    auto* r = s.Add("Halves", HalfAndHalf(), {0, 0, 0});
    r->flipX = c.flipX;
    r->transform().SetRotation({0.f, c.mirror});
    s.Frame();
    EXPECT_TRUE(Near(s.At({-0.5f, 0}), c.leftIsRed ? kRed : kBlue)) << Str(s.At({-0.5f, 0}));
    EXPECT_TRUE(Near(s.At({0.5f, 0}), c.leftIsRed ? kBlue : kRed)) << Str(s.At({0.5f, 0}));
}
INSTANTIATE_TEST_SUITE_P(Cases, SpriteFlip,
                         ::testing::Values(FlipCase{false, false, true}, FlipCase{true, false, false},
                                           FlipCase{false, true, false}, FlipCase{true, true, true}));

TEST(SpriteRendering, FlipMirrorsAboutThePivotNotTheRectCentre) {
    RenderScene s;
    // A 2x1 unit bar with its pivot at the left edge: unflipped it extends right, flipped it extends left.
    auto bar = engine::MakeSprite("flip/bar", engine::PixelImage(20, 10, kRed), 10.f, {0.f, 0.5f});
    auto* r = s.Add("Bar", bar, {0, 0, 0});
    s.Frame();
    EXPECT_TRUE(Near(s.At({1.5f, 0}), kRed));
    EXPECT_TRUE(Near(s.At({-1.5f, 0}), Color::Black()));
    r->flipX = true;
    s.Frame();
    EXPECT_TRUE(Near(s.At({-1.5f, 0}), kRed));
    EXPECT_TRUE(Near(s.At({1.5f, 0}), Color::Black()));
}

TEST(SpriteRendering, TintMultipliesAndAlphaBlendsOverTheBackground) {
    RenderScene s;
    auto white = RenderScene::Solid("tint/white", Color::White());
    auto* tinted = s.Add("Tinted", white, {-3, 0, 0});
    tinted->color = {1.f, 0.5f, 0.f, 1.f};
    auto* faded = s.Add("Faded", white, {3, 0, 0});
    faded->color = {1.f, 1.f, 1.f, 0.5f};
    s.Frame();
    EXPECT_TRUE(Near(s.At({-3, 0}), {1.f, 0.5f, 0.f, 1.f})) << Str(s.At({-3, 0}));
    EXPECT_TRUE(Near(s.At({3, 0}), {0.5f, 0.5f, 0.5f, 1.f}, 0.03f)) << Str(s.At({3, 0}));
}

TEST(SpriteRendering, RotationAndScaleComeFromTheTransform) {
    RenderScene s;
    // A 3x1 unit bar, turned a quarter and doubled: it now spans 6 units vertically.
    auto bar = engine::MakeSprite("rot/bar", engine::PixelImage(30, 10, kRed), 10.f);
    auto* r = s.Add("Bar", bar, {0, 0, 0});
    r->transform().SetRotation({90.f, false});
    r->transform().SetLocalScale({2, 1, 1});
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 2.5f}), kRed));
    EXPECT_TRUE(Near(s.At({0, -2.5f}), kRed));
    EXPECT_TRUE(Near(s.At({1.2f, 0}), Color::Black()));
    EXPECT_TRUE(Near(s.At({0, 3.5f}), Color::Black()));
}

TEST(SpriteRendering, ParentsMoveChildrenAndCopiesDrawOnTheirOwn) {
    RenderScene s;
    auto red = RenderScene::Solid("copy/red", kRed, 10);
    engine::GameObject* tmpl = s.world.CreateTemplate("Marker");
    tmpl->AddComponent<engine::SpriteRenderer>()->sprite = red;
    EXPECT_EQ(s.rs->spriteCount(), 0u) << "a template is never drawn";

    engine::GameObject* parent = s.world.CreateObject("Parent");
    parent->transform().SetPosition({-4, 2, 0});
    engine::GameObject* a = engine::Instantiate(tmpl, parent);
    engine::GameObject* b = engine::Instantiate(tmpl, Vec3{4, -2, 0});
    EXPECT_EQ(s.rs->spriteCount(), 2u);
    s.Frame();
    EXPECT_TRUE(Near(s.At({-4, 2}), kRed));
    EXPECT_TRUE(Near(s.At({4, -2}), kRed));

    a->SetActive(false);
    EXPECT_EQ(s.rs->spriteCount(), 1u);
    engine::Destroy(b);
    s.Frame();
    EXPECT_EQ(s.rs->spriteCount(), 0u);
    EXPECT_TRUE(Near(s.At({4, -2}), Color::Black()));
    EXPECT_TRUE(Near(s.At({-4, 2}), Color::Black()));
}

// A flipped frame of a strip is drawn from the strip's mirrored copy: it must be that frame's own
// pixels mirrored, in every look (a hit flash on an enemy facing left), and never a neighbour's.
TEST(SpriteRendering, FlippedFramesOfAStripShowTheirOwnPixelsMirroredInEveryLook) {
    const Color kGreen = Color::Hex(0x00ff00), kYellow = Color::Hex(0xffff00);
    auto frame = [](Color left, Color right) {
        engine::PixelImage img(20, 20, left);
        for (int y = 0; y < 20; ++y)
            for (int x = 10; x < 20; ++x) img.Set(x, y, right);
        return img;
    };
    auto frames = engine::MakeSpriteFrames("flip/strip", {frame(kRed, kBlue), frame(kGreen, kYellow), frame(kBlue, kRed)}, 10.f);
    struct Case {
        bool flipX, mirror;
        engine::SpriteVariant variant;
        Color left, right;
    };
    const Case cases[] = {
        {false, false, engine::SpriteVariant::Normal, kGreen, kYellow},
        {true, false, engine::SpriteVariant::Normal, kYellow, kGreen},
        {false, true, engine::SpriteVariant::Normal, kYellow, kGreen},
        {true, true, engine::SpriteVariant::Normal, kGreen, kYellow},
        {true, false, engine::SpriteVariant::WhiteSilhouette, Color::White(), Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipX) + std::to_string(c.mirror) + std::to_string(int(c.variant)));
        RenderScene s;
        auto* r = s.Add("Frame", frames[1], {0, 0, 0});
        r->flipX = c.flipX;
        r->material.variant = c.variant;
        r->transform().SetRotation({0.f, c.mirror});
        s.Frame();
        EXPECT_TRUE(Near(s.At({-0.5f, 0}), c.left)) << Str(s.At({-0.5f, 0}));
        EXPECT_TRUE(Near(s.At({0.5f, 0}), c.right)) << Str(s.At({0.5f, 0}));
        EXPECT_TRUE(Near(s.At({-0.95f, 0.95f}), c.left)) << "the frame's whole width, not a neighbour's edge";
        EXPECT_TRUE(Near(s.At({1.2f, 0}), Color::Black()));
    }
}

// What lies outside the view is left out before sorting and drawing; what is in it, or partly in it,
// is drawn. A big sprite whose pivot is off-screen but whose body reaches in still counts.
TEST(SpriteRendering, SpritesOutsideTheViewAreNotDrawn) {
    RenderScene s;  // the view spans x -8..8 and y -6..6
    auto red = RenderScene::Solid("cull/red", kRed);  // 2 x 2 units
    auto wide = engine::MakeSprite("cull/wide", engine::PixelImage(100, 10, kBlue), 10.f);  // 10 x 1 units
    s.Add("Centre", red, {0, 0, 0});
    s.Add("Straddling", red, {8.5f, 0, 0});
    s.Add("FarRight", red, {30, 0, 0});
    s.Add("FarBelow", red, {0, -40, 0});
    auto* reaching = s.Add("ReachingIn", wide, {12, 4, 0});
    s.Frame();
    EXPECT_EQ(s.rs->spriteCount(), 5u);
    EXPECT_EQ(s.rs->spritesDrawn(), 3u);
    EXPECT_TRUE(Near(s.At({7.8f, 0}), kRed)) << "the straddling one shows its inner edge";
    EXPECT_TRUE(Near(s.At({7.5f, 4}), kBlue)) << "the wide one reaches in";

    reaching->transform().SetPosition({-30, 4, 0});
    s.Frame();
    EXPECT_EQ(s.rs->spritesDrawn(), 2u);
    s.rs->camera().position = {30, 0, -10};  // the camera moves to the far one
    s.Frame();
    EXPECT_EQ(s.rs->spritesDrawn(), 1u);
    EXPECT_TRUE(Near(s.At({30, 0}), kRed));
}

// The plain copies (and the mirrored strips behind the flipped ones) are only a faster way to draw:
// a crowd of sprites in every kind of placement and look shows the same pixels through the general
// rotating copy.
TEST(SpriteRendering, PlainCopiesShowWhatTheGeneralCopyShows) {
    RenderScene s;
    engine::PixelImage art(13, 9, Color::Clear());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            if ((x + y) % 4 != 0) art.Set(x, y, Color{x / 12.f, y / 8.f, (x * y % 5) / 4.f, x < 3 ? 0.5f : 1.f});
    auto frames = engine::MakeSpriteFrames("same/strip", {art, engine::FlipHorizontal(art), engine::PixelImage(7, 5, kBlue)},
                                           10.f, {0.3f, 0.2f});
    auto ground = engine::MakeSprite("same/ground", engine::PixelImage(8, 8, Color::Hex(0x336633)), 10.f);
    int n = 0;
    for (float y = -7.f; y <= 7.f; y += 1.9f)
        for (float x = -9.f; x <= 9.f; x += 2.3f, ++n) {
            auto* r = s.Add("S" + std::to_string(n), n % 7 == 0 ? ground : frames[n % 3], {x, y, 0});
            r->flipX = n % 2 == 1;
            r->transform().SetRotation({0.f, n % 3 == 1});
            r->transform().SetLocalScale({1.f + 0.37f * (n % 4), 1.f + 0.21f * (n % 3), 1});
            if (n % 5 == 1) r->color = {1.f, 0.6f, 0.3f, 1.f};
            if (n % 5 == 2) r->color.a = 0.45f;
            if (n % 6 == 3) r->material = {Color::White(), false, engine::SpriteVariant::WhiteSilhouette};
            if (n % 6 == 4) r->material = {Color{0.5f, 1.f, 1.f, 1.f}, true, engine::SpriteVariant::Normal};
            if (n % 9 == 5) r->material.variant = engine::SpriteVariant::Greyscale;
        }
    auto frame = [&](bool plain) {
        s.rs->plainCopies = plain;
        s.Frame();
        std::vector<Color> px;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) px.push_back(s.rs->ReadPixel(x, y));
        return px;
    };
    const std::vector<Color> plain = frame(true), general = frame(false);
    int differing = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < plain.size(); ++i)
        // The two blend in different orders, which may round a channel one step apart.
        if (!Near(plain[i], general[i], 1.5f / 255.f) && differing++ == 0) firstX = int(i % 160), firstY = int(i / 160);
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
}

}  // namespace
