// The UI drawn headless through the render module's hooks: draw order, fills, clipping, world-space
// canvases, and text (English, Chinese, rich-text colours, the texture cache, a missing font).
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text_cache.hpp"
#include "harness/allocation_count.hpp"
#include "ui_test_scene.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// 480 x 270 pixels: the canvas is 1920 x 1080 units at a scale of 0.25 (4 units per pixel).
struct UIRenderScene {
    engine::World world;
    engine::RenderSystem* rs = nullptr;
    engine::UISystem* ui = nullptr;
    engine::Canvas* canvas = nullptr;

    UIRenderScene() {
        auto made = engine::RenderSystem::CreateHeadless(480, 270);
        EXPECT_NE(made, nullptr);
        rs = world.AddModule(std::move(made));
        rs->camera().background = Color::Black();
        rs->camera().position = {0, 0, -10};
        rs->camera().orthographicSize = 5.f;  // 27 pixels per world unit
        ui = world.AddModule(std::make_unique<engine::UISystem>());
        GameObject* go = world.CreateObject("Canvas");
        go->AddComponent<engine::RectTransform>();
        canvas = go->AddComponent<engine::Canvas>();
    }
    engine::RectTransform* Box(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Color c) {
        auto* rt = engine::RectTransform::CreateObject(name, parent);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition(at);
        rt->sizeDelta = size;
        rt->gameObject()->AddComponent<engine::Image>()->SetColor(c);
        return rt;
    }
    GameObject* root() const { return canvas->gameObject(); }
    void Frame() { world.Frame(1.f / 60.f); }
    // The pixel at a point in canvas units.
    Color At(Vec2 canvasUnits) {
        Vec2 p = ui->MappingOf(*canvas).ToPixels(canvasUnits);
        return rs->ReadPixel(int(p.x), int(p.y));
    }
    // Pixels in a canvas rect that are lit, and the sum of their colour.
    int Lit(engine::UIRect r, Color* sum = nullptr) {
        engine::UIRect px = ui->MappingOf(*canvas).ToPixels(r);
        int n = 0;
        for (int y = int(px.y); y < int(px.y + px.height); ++y)
            for (int x = int(px.x); x < int(px.x + px.width); ++x) {
                Color c = rs->ReadPixel(x, y);
                if (c.r + c.g + c.b > 0.3f) {
                    ++n;
                    if (sum) *sum = {sum->r + c.r, sum->g + c.g, sum->b + c.b, 1};
                }
            }
        return n;
    }
};

bool Is(Color a, Color b) { return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f; }
const Color kRed = Color::Hex(0xFF0000), kGreen = Color::Hex(0x00FF00), kBlue = Color::Hex(0x0000FF), kBlack = Color::Black();

TEST(UIDrawing, DrawsInHierarchyOrderChildrenOverParentsAndSkipsInactiveObjects) {
    UIRenderScene s;
    auto* panel = s.Box("Panel", s.root(), {960, 540}, {800, 400}, kRed);
    s.Box("Child", panel->gameObject(), {100, 200}, {200, 200}, kBlue);  // over the panel's left part
    auto* later = s.Box("Later", s.root(), {1300, 540}, {200, 200}, kGreen);
    s.Frame();
    EXPECT_TRUE(Is(s.At({960, 540}), kRed));
    EXPECT_TRUE(Is(s.At({660, 540}), kBlue)) << "a child draws over its parent";
    EXPECT_TRUE(Is(s.At({1300, 540}), kGreen)) << "a later sibling draws over an earlier one";
    EXPECT_TRUE(Is(s.At({100, 100}), kBlack));

    later->gameObject()->SetActive(false);
    panel->gameObject()->GetComponent<engine::Image>()->SetAlpha(0.5f);
    s.Frame();
    EXPECT_TRUE(Is(s.At({1300, 540}), kRed.WithAlpha(1) * Color{0.5f, 0.5f, 0.5f, 1})) << "inactive: gone; half alpha: blended";
}

TEST(UIDrawing, HorizontalAndRadialFillsShowTheRightPart) {
    UIRenderScene s;
    auto* bar = s.Box("Bar", s.root(), {960, 800}, {800, 100}, kGreen);  // x 560 .. 1360
    auto* barImage = bar->gameObject()->GetComponent<engine::Image>();
    barImage->fillMethod = engine::FillMethod::Horizontal;
    barImage->SetFillAmount(0.5f);
    auto* dial = s.Box("Dial", s.root(), {960, 300}, {400, 400}, kBlue);  // centre (960, 300)
    auto* dialImage = dial->gameObject()->GetComponent<engine::Image>();
    dialImage->fillMethod = engine::FillMethod::Radial360;
    dialImage->SetFillAmount(0.25f);
    s.Frame();
    EXPECT_TRUE(Is(s.At({700, 800}), kGreen));
    EXPECT_TRUE(Is(s.At({1200, 800}), kBlack)) << "the right half of a half-filled bar is empty";
    EXPECT_TRUE(Is(s.At({1060, 400}), kBlue)) << "a quarter turn from the top covers the top-right quadrant";
    EXPECT_TRUE(Is(s.At({860, 400}), kBlack));
    EXPECT_TRUE(Is(s.At({1060, 200}), kBlack));

    barImage->SetFillAmount(std::nanf(""));
    dialImage->SetFillAmount(0.75f);
    s.Frame();
    EXPECT_TRUE(Is(s.At({700, 800}), kBlack)) << "NaN fills nothing";
    EXPECT_TRUE(Is(s.At({860, 200}), kBlue)) << "three quarters reach the bottom-left";
    EXPECT_TRUE(Is(s.At({860, 400}), kBlack));
}

TEST(UIDrawing, AScrollViewClipsItsContentToTheViewport) {
    UIRenderScene s;
    auto* viewRect = s.Box("Scroll", s.root(), {960, 540}, {400, 400}, kBlack);  // (760, 340) .. (1160, 740)
    engine::RectTransform* content = uitest::MakeScrollView(viewRect->gameObject(), 1200);
    auto* view = viewRect->gameObject()->GetComponent<engine::ScrollView>();
    // A tall, wide card: it reaches 200 units past the viewport on both sides and below it.
    auto* card = s.Box("Card", content->gameObject(), {200, -400}, {800, 800}, kGreen);
    card->anchorMin = card->anchorMax = {0, 1};
    s.Frame();
    EXPECT_TRUE(Is(s.At({960, 540}), kGreen));
    EXPECT_TRUE(Is(s.At({700, 540}), kBlack)) << "clipped on the left";
    EXPECT_TRUE(Is(s.At({960, 300}), kBlack)) << "clipped below";
    view->SetScrollOffset(300);
    s.Frame();
    EXPECT_TRUE(Is(s.At({960, 700}), kGreen));
    EXPECT_TRUE(Is(s.At({960, 760}), kBlack)) << "scrolled up, still clipped at the top";
    // Something drawn after the view is not clipped.
    s.Box("After", s.root(), {700, 540}, {20, 20}, kRed);
    s.Frame();
    EXPECT_TRUE(Is(s.At({700, 540}), kRed));
}

TEST(UIDrawing, WorldCanvasesFollowTheCamera) {
    UIRenderScene s;
    GameObject* go = s.world.CreateObject("Popup");
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {100, 100};  // one world unit at 0.01 units per canvas unit
    auto* wc = go->AddComponent<engine::Canvas>();
    wc->mode = engine::CanvasMode::WorldSpace;
    go->AddComponent<engine::Image>()->SetColor(kRed);
    go->transform().SetPosition({2, 1, 0});
    s.Frame();
    Vec2 p = s.rs->camera().WorldToScreen({2, 1, 0});
    EXPECT_TRUE(Is(s.rs->ReadPixel(int(p.x), int(p.y)), kRed));
    Vec2 off = s.rs->camera().WorldToScreen({2.8f, 1, 0});
    EXPECT_TRUE(Is(s.rs->ReadPixel(int(off.x), int(off.y)), kBlack)) << "half a unit wide each way";

    s.rs->camera().position = {2, 1, -10};
    s.Frame();
    EXPECT_TRUE(Is(s.rs->ReadPixel(240, 135), kRed)) << "the camera moved onto it";
}

// A fight switches hundreds of world canvases on at once (each damage number and each enemy's aura
// icons is one), all from pools made ahead, whose members were each switched on and off as they were
// made. The UI module took the room for all of them then: switching the whole pool on allocates nothing,
// and they are drawn.
TEST(UIDrawing, APoolOfCanvasesSwitchedOnAtOnceFindsItsRoom) {
    UIRenderScene s;
    GameObject* tpl = s.world.CreateTemplate("Number");
    tpl->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    tpl->AddComponent<engine::Canvas>()->mode = engine::CanvasMode::WorldSpace;
    tpl->AddComponent<engine::Image>()->SetColor(kRed);
    std::vector<GameObject*> pool;
    for (int i = 0; i < 1500; ++i) {
        GameObject* go = s.world.Instantiate(tpl, engine::Vec3{-4.f + 0.005f * float(i), 0, 0}, {});
        go->SetActive(false);
        pool.push_back(go);
    }
    s.Frame();
    const long long before = test::AllocationCount();
    for (GameObject* go : pool) go->SetActive(true);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    s.Frame();
    const Vec2 p = s.rs->camera().WorldToScreen({-1.f, 0, 0});
    EXPECT_TRUE(Is(s.rs->ReadPixel(int(p.x), int(p.y)), kRed));
}

struct LabelScene : UIRenderScene {
    engine::Label* label = nullptr;
    LabelScene() {
        auto* rt = engine::RectTransform::CreateObject("Text", root());
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition({960, 540});
        rt->sizeDelta = {1600, 400};  // (160, 340) .. (1760, 740)
        label = rt->gameObject()->AddComponent<engine::Label>();
        label->SetFontSize(160);  // 40 pixels
    }
    int LitInLabel(Color* sum = nullptr) { return Lit({160, 340, 1600, 400}, sum); }
};

#define REQUIRE_FONT() \
    if (!engine::FontLibrary::Get().Available()) GTEST_SKIP() << "no font installed"

TEST(LabelDrawing, RendersEnglishAndChineseText) {
    REQUIRE_FONT();
    for (const char* text : {"Play", "开始游戏", "「确认」"}) {
        LabelScene s;
        s.label->SetText(text);
        s.Frame();
        EXPECT_GT(s.label->textureWidth(), 0) << text;
        EXPECT_GT(s.LitInLabel(), 50) << text;
    }
}

TEST(LabelDrawing, ColourSpansDrawInTheirColours) {
    REQUIRE_FONT();
    LabelScene s;
    s.label->alignment = engine::TextAlignment::Left;
    s.label->SetText("<color=#FF0000>红红红</color><color=#0000FF>蓝蓝蓝</color>");
    s.Frame();
    Color left{0, 0, 0, 0}, right{0, 0, 0, 0};
    // Three 40-pixel glyphs (160 units each) per colour, starting at the rect's left edge.
    ASSERT_GT(s.Lit({160, 340, 480, 400}, &left), 30);
    ASSERT_GT(s.Lit({640, 340, 480, 400}, &right), 30);
    EXPECT_GT(left.r, 5 * (left.b + 0.1f));
    EXPECT_GT(right.b, 5 * (right.r + 0.1f));
}

TEST(LabelDrawing, AlignmentAndWrappingPlaceTheText) {
    REQUIRE_FONT();
    LabelScene s;
    s.label->SetText("Hi");
    s.label->alignment = engine::TextAlignment::TopRight;
    s.Frame();
    EXPECT_GT(s.Lit({1360, 640, 400, 100}), 20) << "top right";
    EXPECT_EQ(s.Lit({160, 340, 1200, 400}), 0);
    // A long Chinese line wraps within the rect's width into several lines.
    s.label->alignment = engine::TextAlignment::Center;
    s.label->SetText("元素共鸣在拥有两个同元素技能时生效并提升伤害");
    s.Frame();
    EXPECT_LE(s.label->textureWidth(), 400);
    EXPECT_GE(s.label->textureHeight(), 80) << "at least two lines";
}

TEST(LabelDrawing, UnchangedLabelsReuseTheirTexture) {
    REQUIRE_FONT();
    LabelScene s;
    s.label->SetText("57!");
    s.Frame();
    s.Frame();
    s.label->SetAlpha(0.3f);                                   // a fade
    s.label->transform().SetLocalScale({1.5f, 1.5f, 1.f});     // a pop
    s.Frame();
    EXPECT_EQ(s.label->renderCount(), 1);
    s.label->SetText("58");
    s.Frame();
    s.label->SetColor(Color::Hex(0xFFF6DD).WithAlpha(0.3f));
    s.Frame();
    EXPECT_EQ(s.label->renderCount(), 3);
}

// A pooled damage number is a new text every hit (a new number, an element's colour, a critical's larger
// size) and a reaction label goes back and forth between a few names: once the label has met some, each
// new text is drawn into the frame without allocating, and nothing is shaped again.
TEST(LabelDrawing, NewNumbersAndKnownTextsAllocateNothingOnceWarm) {
    REQUIRE_FONT();
    if (!engine::TextCache::Get().Composes(40) || !engine::TextCache::Get().Composes(60))
        GTEST_SKIP() << "the font does not set its digits one after another";
    LabelScene s;
    const uint32_t colours[] = {0xffffff, 0xff6a3d, 0x7fd4ff, 0xffd84a};
    const char* const names[] = {"Melt", "Vaporize", "Overload"};
    auto show = [&](int i) {
        if (i % 5 == 4) {
            s.label->SetText(names[i % 3]);  // short: the text stays inside the string
            s.label->SetFontSize(160.f);
            s.label->SetColor(Color::Hex(colours[i % 3]));
        } else {
            char text[16];
            std::snprintf(text, sizeof text, i % 3 == 0 ? "%d!" : "%d", 7 + (i * 7919) % 99993);
            s.label->SetText(text);
            s.label->SetFontSize(i % 3 == 0 ? 240.f : 160.f);
            s.label->SetColor(Color::Hex(colours[i % 4]));
        }
        s.Frame();
    };
    // Plain, and with the dark ring the floating combat texts carry.
    for (const float outline : {0.f, 7.f}) {
        s.label->outlineWidth = outline;
        for (int i = 0; i < 40; ++i) show(i);
        const int renders = s.label->renderCount();
        const long long shaped = engine::TextCache::Get().counts().shaped;
        const long long before = test::AllocationCount();
        for (int i = 40; i < 100; ++i) show(i);
        EXPECT_EQ(test::AllocationCount() - before, 0) << "outline " << outline;
        EXPECT_EQ(s.label->renderCount(), renders + 60) << "outline " << outline;
        EXPECT_EQ(engine::TextCache::Get().counts().shaped, shaped) << "outline " << outline;
        EXPECT_GT(s.LitInLabel(), 50) << "outline " << outline;
    }
}

// A pooled number's pixels grow once, at its first number: a label that has only shown a short ringed
// number so far takes a long one (a late hit, a crit's mark) without allocating.
TEST(LabelDrawing, AFirstShortNumberLeavesRoomForALongOneWithItsRing) {
    REQUIRE_FONT();
    if (!engine::TextCache::Get().Composes(40)) GTEST_SKIP() << "the font does not set its digits one after another";
    {
        LabelScene warm;  // the cache's own glyphs and buffers, met by another label
        warm.label->outlineWidth = 40.f;  // a ring of 10 pixels at this size
        for (const char* text : {"24", "88888!"}) {
            warm.label->SetText(text);
            warm.Frame();
        }
    }
    LabelScene s;
    s.label->outlineWidth = 40.f;  // a ring of 10 pixels at this size
    s.label->SetText("24");
    s.Frame();
    const long long before = test::AllocationCount();
    for (const char* text : {"360", "1234!", "88888!"}) {
        s.label->SetText(text);
        s.Frame();
        EXPECT_EQ(test::AllocationCount() - before, 0) << text;
    }
    EXPECT_GT(s.LitInLabel(), 50);
}

// A pool hands its copies out in turn, so each copy meets the pool's texts on its own: once one copy has
// shown the longer of two texts, another copy that starts with the shorter one takes the longer one
// without allocating (a reaction label going from a short name to a long one, a number going to a
// critical's larger size).
TEST(LabelDrawing, APoolsCopyMeetsALongerTextAnotherCopyShowedWithoutAllocating) {
    REQUIRE_FONT();
    struct Text {
        const char* text;
        float fontSize;
    };
    struct Case {
        const char* name;
        Text first, longer;
    };
    const Case cases[] = {{"reaction names", {"Melt", 160.f}, {"Superconduct", 160.f}},
                          {"a critical's larger number", {"7", 160.f}, {"12345!", 240.f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelScene s;
        GameObject* original = s.label->gameObject();  // the pool's template: never drawn itself
        original->SetActive(false);
        s.label->outlineWidth = 7.f;  // the floating combat texts' dark ring
        auto show = [&](engine::Label* label, const Text& t) {
            label->SetText(t.text);
            label->SetFontSize(t.fontSize);
            s.Frame();
        };
        GameObject* first = engine::Instantiate(original, s.root());
        GameObject* second = engine::Instantiate(original, s.root());
        second->SetActive(false);
        first->SetActive(true);
        auto* a = first->GetComponent<engine::Label>();
        show(a, c.first);
        show(a, c.longer);
        first->SetActive(false);
        second->SetActive(true);
        auto* b = second->GetComponent<engine::Label>();
        show(b, c.first);
        const long long before = test::AllocationCount();
        show(b, c.longer);
        EXPECT_EQ(test::AllocationCount() - before, 0);
        EXPECT_EQ(b->renderCount(), 2);
        EXPECT_GT(s.LitInLabel(), 50);
    }
}

// A fading label (the software renderer draws it from a faded copy of its pixels) shows each new
// alpha in the frame it is set, brighter and dimmer alike, without rendering its text again.
TEST(LabelDrawing, AFadeShowsEveryAlphaAtOnceWithoutRenderingTheTextAgain) {
    REQUIRE_FONT();
    LabelScene s;
    s.label->SetText("HHHH");
    auto brightness = [&] {
        engine::UIRect px = s.ui->MappingOf(*s.canvas).ToPixels(engine::UIRect{160, 340, 1600, 400});
        float sum = 0;
        for (int y = int(px.y); y < int(px.y + px.height); ++y)
            for (int x = int(px.x); x < int(px.x + px.width); ++x) {
                Color c = s.rs->ReadPixel(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum;
    };
    s.Frame();
    const float full = brightness();
    ASSERT_GT(full, 10.f);
    for (float alpha : {0.5f, 0.25f, 0.75f, 0.5f, 1.f}) {
        s.label->SetAlpha(alpha);
        s.Frame();
        EXPECT_NEAR(brightness() / full, alpha, 0.03f) << "alpha " << alpha;
    }
    EXPECT_EQ(s.label->renderCount(), 1);
}

// The text's pixels land on whole pixels of its rect: a corner between pixels goes to the nearest one,
// and a scale a hair off 1 (where a tween comes to rest) still copies the text 1:1 instead of
// dropping a column of glyphs.
TEST(LabelDrawing, TextLandsOnItsRectPixelForPixel) {
    REQUIRE_FONT();
    LabelScene s;
    s.label->alignment = engine::TextAlignment::TopLeft;
    s.label->SetText("Hill 0.4%");
    auto* rt = s.label->gameObject()->GetComponent<engine::RectTransform>();
    // Pixels (20, 60) .. (320, 140); the label's rect starts at pixel (40, 85) at rest.
    auto grab = [&] {
        std::vector<Color> px;
        for (int y = 60; y < 140; ++y)
            for (int x = 20; x < 320; ++x) px.push_back(s.rs->ReadPixel(x, y));
        return px;
    };
    s.Frame();
    const std::vector<Color> rest = grab();
    struct Case {
        float dx, dy;  // pixels the rect moves by
        float scale;
        int shiftX, shiftY;  // pixels the text moves by
    };
    for (const Case& c : {Case{0.4f, 0.f, 1.f, 0, 0}, Case{0.6f, 0.f, 1.f, 1, 0}, Case{0.f, -0.6f, 1.f, 0, 1},
                          Case{0.f, 0.f, 0.99997f, 0, 0}, Case{0.6f, -0.4f, 0.99997f, 1, 0}, Case{0.f, 0.f, 1.00003f, 0, 0},
                          Case{1.5f, 0.f, 0.99997f, 2, 0}}) {
        SCOPED_TRACE("moved " + std::to_string(c.dx) + ", " + std::to_string(c.dy) + " scale " + std::to_string(c.scale));
        rt->SetAnchoredPosition({960 + c.dx * 4, 540 + c.dy * 4});  // four canvas units a pixel
        s.label->transform().SetLocalScale({c.scale, c.scale, 1});
        s.Frame();
        EXPECT_EQ(s.label->textureWidth() > 0, true);
        const std::vector<Color> moved = grab();
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) {
                const int fx = x - c.shiftX, fy = y - c.shiftY;
                const Color before = fx >= 0 && fx < 300 && fy >= 0 && fy < 80 ? rest[size_t(fy * 300 + fx)] : kBlack;
                differing += !Is(moved[size_t(y * 300 + x)], before);
            }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(s.label->renderCount(), 1);
}

// A label under a scale that holds still (a page shrunk to fit the screen) is drawn as a label of the
// smaller font size would be, not as a shrunk copy missing rows and columns of its glyphs; a scale that
// moves every frame (a pop) renders nothing more.
TEST(LabelDrawing, AStillScaleRendersTheTextAtItsOwnSize) {
    REQUIRE_FONT();
    const char* text = "Max HP 0% 伤害减免";
    auto grab = [](UIRenderScene& s) {
        std::vector<Color> px;
        for (int y = 80; y < 190; ++y)
            for (int x = 40; x < 440; ++x) px.push_back(s.rs->ReadPixel(x, y));
        return px;
    };
    std::vector<Color> plainPixels;
    int plainHeight = 0;
    {
        LabelScene plain;
        plain.label->SetText(text);
        plain.label->SetFontSize(128);  // 0.8 of 160
        plain.label->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {1280, 320};
        plain.Frame();
        plainPixels = grab(plain);
        plainHeight = plain.label->textureHeight();
    }
    LabelScene scaled;
    scaled.label->SetText(text);
    scaled.label->transform().SetLocalScale({0.8f, 0.8f, 1});
    scaled.Frame();
    scaled.Frame();  // the scale has held for a frame
    const std::vector<Color> scaledPixels = grab(scaled);
    int differing = 0;
    for (size_t i = 0; i < scaledPixels.size(); ++i) differing += !Is(scaledPixels[i], plainPixels[i]);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(scaled.label->textureHeight(), plainHeight);
    EXPECT_EQ(scaled.label->renderCount(), 2);

    for (int i = 0; i < 10; ++i) {  // a pop from 0.8 up to 1.25
        scaled.label->transform().SetLocalScale({0.8f + 0.05f * float(i), 0.8f + 0.05f * float(i), 1});
        scaled.Frame();
    }
    EXPECT_EQ(scaled.label->renderCount(), 2);
}

// Beyond the largest font size a still scale is not rendered in (the font would stop growing and the
// text come out smaller than asked): the texture is scaled up instead.
TEST(LabelDrawing, AStillScaleBeyondTheLargestFontScalesTheTextUp) {
    REQUIRE_FONT();
    LabelScene s;
    s.label->SetText("H");
    s.label->transform().SetLocalScale({12, 12, 1});  // 480 pixels
    s.Frame();
    const int height = s.label->textureHeight();
    ASSERT_GT(height, 0);
    for (int i = 0; i < 3; ++i) s.Frame();
    EXPECT_EQ(s.label->textureHeight(), height);
    EXPECT_EQ(s.label->renderCount(), 1);
    EXPECT_GT(s.Lit({160, 0, 1600, 1080}), 3000) << "the letter fills the screen's height";
}

// A headless frame has the UI drawn straight into its pixels: text at rest, fading and mid-pop,
// ready-made images (scaled, tinted, nine-sliced), translucent rects and a clipping scroll view show
// what the renderer's own copies and fills show.
TEST(UIDrawing, DrawnStraightIntoTheFrameLooksTheSame) {
    REQUIRE_FONT();
    UIRenderScene s;
    s.rs->camera().background = Color::Hex(0x304050);
    engine::PixelImage art(12, 12, Color::Clear());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if ((x + y) % 5 != 0) art.Set(x, y, Color{x / 11.f, y / 11.f, 0.5f, x < 4 ? 0.5f : 1.f});
    auto sprite = engine::MakeSprite("straight/art", art, 1.f);
    auto image = [&](const std::string& name, Vec2 at, Vec2 size, Color tint, int slice) {
        auto* rt = s.Box(name, s.root(), at, size, tint);
        auto* img = rt->gameObject()->GetComponent<engine::Image>();
        img->sprite = sprite;
        img->sliceBorder = slice;
        return img;
    };
    image("Scaled", {300, 300}, {190, 130}, Color::White(), 0);
    image("Tinted", {600, 300}, {48, 48}, Color{1.f, 0.5f, 0.4f, 0.7f}, 0);
    image("Sliced", {1000, 300}, {330, 170}, Color::White(), 4);
    s.Box("Veil", s.root(), {900, 600}, {1310.6f, 410.3f}, Color{0.1f, 0.f, 0.2f, 0.45f});
    auto text = [&](const std::string& name, Vec2 at, float alpha, float scale) {
        auto* rt = engine::RectTransform::CreateObject(name, s.root());
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition(at);
        rt->sizeDelta = {900, 200};
        auto* l = rt->gameObject()->AddComponent<engine::Label>();
        l->SetFontSize(110);
        l->SetText("Frost 57!");
        l->SetAlpha(alpha);
        l->transform().SetLocalScale({scale, scale, 1});
    };
    text("Resting", {600, 800}, 1.f, 1.f);
    text("Fading", {1300, 800}, 0.4f, 1.f);
    text("Popping", {1300, 950}, 0.8f, 1.37f);
    auto* viewRect = s.Box("Scroll", s.root(), {500, 620}, {300, 300}, Color{0, 0, 0, 0.3f});
    engine::RectTransform* content = uitest::MakeScrollView(viewRect->gameObject(), 900);
    auto* clipped = s.Box("Clipped", content->gameObject(), {150, -150}, {600, 400}, Color{0.2f, 0.9f, 0.3f, 0.6f});
    clipped->anchorMin = clipped->anchorMax = {0, 1};

    std::vector<Color> frames[2];
    for (int straight = 0; straight < 2; ++straight) {
        s.rs->directFrameCopies = straight == 1;
        for (int i = 0; i < 3; ++i) s.Frame();  // the ready-made looks settle
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 480; ++x) frames[straight].push_back(s.rs->ReadPixel(x, y));
    }
    int lit = 0, differing = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < frames[0].size(); ++i) {
        lit += !Is(frames[0][i], Color::Hex(0x304050));
        // Blending rounds where the renderer cuts (a faded text's alpha most), a few steps apart at most.
        const float tol = 4.5f / 255.f;
        if (!(std::fabs(frames[0][i].r - frames[1][i].r) <= tol && std::fabs(frames[0][i].g - frames[1][i].g) <= tol &&
              std::fabs(frames[0][i].b - frames[1][i].b) <= tol) &&
            differing++ == 0)
            firstX = int(i % 480), firstY = int(i / 480);
    }
    EXPECT_GT(lit, 480 * 270 / 4);
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
}

TEST(LabelDrawing, AMissingFontWarnsOnceAndDrawsNothing) {
    engine::log::Capture logs;
    engine::FontLibrary::Get().OverridePath("/nonexistent/no-such-font.ttf");
    {
        LabelScene s;
        s.label->SetText("Play");
        s.Frame();
        s.Frame();
        EXPECT_EQ(s.label->renderCount(), 0);
        EXPECT_EQ(s.LitInLabel(), 0);
    }
    engine::FontLibrary::Get().OverridePath(std::nullopt);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "font"), 1);
}

}  // namespace
