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

}  // namespace
