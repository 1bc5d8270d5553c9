// Rect layout: anchors, pivots, size deltas and scales, the canvas's scaling to the window, the
// mapping to pixels, and world-space canvases.
#include <cmath>
#include <limits>

#include "engine/ui/image.hpp"
#include "ui_test_scene.hpp"

namespace {

using engine::RectTransform;
using engine::UIRect;
using engine::Vec2;
using uitest::UIScene;

// Compares the four numbers one by one with a small tolerance. The checks are not fatal, so one
// run shows every wrong side, with what naming the case.
void ExpectRect(const UIRect& r, const UIRect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

TEST(CanvasScaling, FitsTheReferenceResolutionInsideTheWindow) {
    struct Case { Vec2 screen; float scale; Vec2 canvasSize; };
    // The scale is the smaller of width / 1920 and height / 1080. For 960 x 1080 that is min(0.5,
    // 1) = 0.5, and the canvas measures the window divided by it: 1920 x 2160. An empty window
    // gets a scale of 1.
    const Case cases[] = {
        {{1920, 1080}, 1.f, {1920, 1080}},
        {{960, 540}, 0.5f, {1920, 1080}},
        {{3840, 2160}, 2.f, {1920, 1080}},
        {{960, 1080}, 0.5f, {1920, 2160}},  // narrow window: the width fits, the canvas grows taller
        {{2560, 1080}, 1.f, {2560, 1080}},  // wide window: the height fits, the canvas grows wider
        {{0, 0}, 1.f, {0, 0}},              // a minimized window does not divide by zero
    };
    for (const Case& c : cases) {
        UIScene s(c.screen);
        std::string what = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactor(c.screen, {1920, 1080}), c.scale) << what;
        UIRect root = s.canvas->RootFrame(c.screen).rect;
        EXPECT_FLOAT_EQ(root.width, c.canvasSize.x) << what;
        EXPECT_FLOAT_EQ(root.height, c.canvasSize.y) << what;
    }
}

TEST(RectLayout, AnchorsAndPivotsPlaceRectsAtTwoWindowSizes) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UIRect atReference;  // 1920 x 1080
        UIRect atWide;       // 3840 x 1080: canvas 3840 x 1080 units
    };
    // Canvas y points up. For the top-right corner the anchor is (1920, 1080) and the offset puts
    // the pivot at (1910, 1060); as the pivot is the rect's own top-right, x is 1910 - 100 = 1810
    // and y is 1060 - 50 = 1010. With stretched anchors sizeDelta is added to the anchored span,
    // so the top bar is 1920 - 40 = 1880 wide.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}, {1820, 490, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}, {3730, 1010, 100, 50}},
        {"bottom-left pivot at the left middle", {0, .5f}, {0, .5f}, {0, 0}, {30, 0}, {80, 40}, {30, 540, 80, 40}, {30, 540, 80, 40}},
        {"stretched bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-40, 60}, {20, 1020, 1880, 60}, {20, 1020, 3800, 60}},
        {"full stretch with a size delta", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100}, {50, 50, 1820, 980}, {50, 50, 3740, 980}},
    };
    // Both windows have a scale of 1, so only the width of the canvas differs: anchors at the
    // right or in the middle move, and those at the left stay.
    for (Vec2 screen : {Vec2{1920, 1080}, Vec2{3840, 1080}}) {
        UIScene s(screen);
        for (const Case& c : cases) {
            auto* rt = RectTransform::CreateObject(c.name, s.root());
            rt->anchorMin = c.anchorMin;
            rt->anchorMax = c.anchorMax;
            rt->pivot = c.pivot;
            rt->sizeDelta = c.sizeDelta;
            rt->SetAnchoredPosition(c.position);
            ExpectRect(rt->rect(), screen.x == 1920 ? c.atReference : c.atWide, std::string(c.name) + " at " + std::to_string(int(screen.x)));
        }
    }
}

TEST(RectLayout, ChildrenFollowTheirParentAndScaleAboutThePivot) {
    UIScene s;
    auto* panel = s.Box("Panel", s.root(), {960, 540}, {400, 200});  // (760, 440) .. (1160, 640)
    auto* child = RectTransform::CreateObject("Child", panel->gameObject());
    child->anchorMin = {0, 0};
    child->anchorMax = {0.5f, 1};  // the left half of the panel
    child->pivot = {0, 0};
    child->sizeDelta = {0, 0};
    // With a zero sizeDelta the child fills exactly the span between its anchors, half of the
    // panel's 400 units.
    ExpectRect(child->rect(), {760, 440, 200, 200}, "left half");

    // Scaling the panel by 1.5 about its centre scales the child with it.
    panel->transform().SetLocalScale({1.5f, 1.5f, 1});
    // The panel grows about its centre at (960, 540): 400 * 1.5 = 600 wide, so its left edge is
    // 960 - 300 = 660.
    ExpectRect(panel->rect(), {660, 390, 600, 300}, "scaled panel");
    ExpectRect(child->rect(), {660, 390, 300, 300}, "child of the scaled panel");
    // The child's own scale is still 1; its frame carries the scale inherited from the panel.
    EXPECT_FLOAT_EQ(child->Frame().scale.x, 1.5f);

    // Moving the parent moves the child.
    panel->SetAnchoredPosition({1060, 540});
    // The panel is still scaled, so its left edge, and the child's with it, is 1060 - 300 = 760.
    EXPECT_NEAR(child->rect().x, 760.f, 1e-3f);
}

TEST(RectLayout, AnchoredPositionIsTheTransformsLocalPosition) {
    UIScene s;
    auto* rt = s.Box("Card", s.root(), {70, -80}, {100, 150});
    EXPECT_EQ(rt->transform().localPosition(), (engine::Vec3{70, -80, 0}));
    rt->transform().SetLocalPosition({185, -240, 0});  // what a local-position tween does
    // The two positions are one value seen from both sides, so a tween of the local position moves
    // the widget without the layout being told.
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{185, -240}));
}

TEST(RectLayout, PixelRectsFollowTheCanvasScale) {
    UIScene s({960, 540});  // scale 0.5
    auto* rt = s.Box("Box", s.root(), {200, 100}, {100, 60});  // canvas (150, 70) .. (250, 130)
    UIRect px = rt->PixelRect();
    // Pixel y runs down from the top while canvas y runs up. The box's top edge at 130 units is 65
    // pixels above the bottom, which is 540 - 65 from the top.
    ExpectRect(px, {75, 540 - 65, 50, 30}, "pixels, top-left origin");
    // The way back: 50 pixels above the bottom at a scale of 0.5 is canvas y 100.
    Vec2 back = s.ui->ScreenToCanvas(*s.canvas, {100, 540 - 50});
    EXPECT_FLOAT_EQ(back.x, 200.f);
    EXPECT_FLOAT_EQ(back.y, 100.f);
}

TEST(WorldCanvas, IsPlacedByItsTransformInWorldUnits) {
    UIScene s({1920, 1080});
    engine::Canvas* wc = s.MakeCanvas("Popup", engine::CanvasMode::WorldSpace);
    wc->worldUnitsPerCanvasUnit = 0.01f;
    auto* rt = wc->gameObject()->GetComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    wc->transform().SetPosition({1, 2, 0});
    // Without a render module the camera sits at the origin with a half height of 5 units: 108 px per unit.
    engine::CanvasMapping m = s.ui->MappingOf(*wc);
    // The object at world (1, 2) lies 108 pixels right of the window's centre and 216 above it,
    // and up means a smaller pixel y. The scale is 0.01 * 108 = 1.08 pixels per canvas unit.
    EXPECT_FLOAT_EQ(m.origin.x, 960.f + 108.f);
    EXPECT_FLOAT_EQ(m.origin.y, 540.f - 216.f);
    EXPECT_NEAR(m.scale, 1.08f, 1e-5f);
    ExpectRect(rt->rect(), {-100, -50, 200, 100}, "centred on the object");

    // The object's scale scales the canvas (a popping number) without changing the mapping.
    wc->transform().SetLocalScale({1.5f, 1.5f, 1});
    // The object's scale is part of the rect and must stay out of the mapping, or it would count
    // twice on the way to pixels.
    ExpectRect(rt->rect(), {-150, -75, 300, 150}, "scaled");
    EXPECT_NEAR(s.ui->MappingOf(*wc).scale, 1.08f, 1e-5f);
}

TEST(ImageFill, IsClampedToZeroOneAndNaNSafe) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in, out; };
    // NaN compares false with every number, so an ordinary clamp can let it through; here it has
    // to become 0. The infinities go to the nearer end.
    const Case cases[] = {{0.25f, 0.25f}, {0.f, 0.f}, {1.f, 1.f}, {1.5f, 1.f}, {-0.2f, 0.f},
                          {std::nanf(""), 0.f}, {inf, 1.f}, {-inf, 0.f}};
    engine::Image img;
    for (const Case& c : cases) {
        img.SetFillAmount(c.in);
        EXPECT_EQ(img.fillAmount(), c.out) << "fill " << c.in;
    }
}

TEST(ImageLayout, PreserveAspectFitsTheSpriteCentred) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->rect = {0, 0, 20, 10};  // 2:1
    engine::Image img;
    img.sprite = sprite;
    UIRect box{0, 0, 100, 100};
    // Without preserveAspect the sprite's shape is ignored and the box comes back unchanged.
    ExpectRect(img.DrawRect(box), box, "stretched by default");
    img.preserveAspect = true;
    // The 2:1 sprite is limited by the width: 100 wide makes it 50 high, with (100 - 50) / 2 = 25
    // left below and above.
    ExpectRect(img.DrawRect(box), {0, 25, 100, 50}, "letterboxed");
    // Here the height is the limit: 100 high makes it 200 wide, with (300 - 200) / 2 = 50 left on
    // each side.
    ExpectRect(img.DrawRect({0, 0, 300, 100}), {50, 0, 200, 100}, "pillarboxed");
}

}  // namespace
