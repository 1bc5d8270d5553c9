// With a renderer, the hit list the frame drew serves the next frame's pointer events, and the node
// list each canvas keeps is reused between frames: both must follow every change the game can make
// between two frames (new objects, switched on or off, reparented, moved during a frame, resized window).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace {
using namespace engine;

struct Mover : ComponentT<Mover> {
    Vec2 to{};
    bool go = false;
    void Update() override {
        if (!go) return;
        gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition(to);
        go = false;
    }
};

struct DrawnUI {
    World world;
    UISystem* ui = world.AddModule(std::make_unique<UISystem>());
    RenderSystem* rs = world.AddModule(RenderSystem::CreateHeadless(480, 270));
    GameObject* canvas = nullptr;
    DrawnUI() {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // A clickable box centred at a point in canvas units (the canvas is 1920 x 1080 units).
    Button* MakeButton(const char* name, GameObject* parent, Vec2 at, int* clicks) {
        auto* rt = RectTransform::CreateObject(name, parent);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition(at);
        rt->sizeDelta = {200, 200};
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    // A click at canvas units, one frame down and one up.
    void Click(Vec2 at) {
        Vec2 px = ui->MappingOf(*canvas->GetComponent<Canvas>()).ToPixels(at);
        ui->InjectPointer({kMousePointer, PointerPhase::Down, px});
        world.Frame(1.f / 60.f);
        ui->InjectPointer({kMousePointer, PointerPhase::Up, px});
        world.Frame(1.f / 60.f);
    }
};

TEST(DrawnHits, ClicksFollowWhatChangedSinceTheLastDrawing) {
    DrawnUI s;
    ASSERT_NE(s.rs, nullptr);
    int below = 0, above = 0, moved = 0;
    s.MakeButton("Below", s.canvas, {960, 540}, &below);
    s.world.Frame(1.f / 60.f);
    s.Click({960, 540});
    ASSERT_EQ(below, 1);

    // Made after the frame was drawn: on top, so it takes the click.
    Button* top = s.MakeButton("Above", s.canvas, {960, 540}, &above);
    s.Click({960, 540});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // Switched off between frames: the click reaches the one below again.
    top->gameObject()->SetActive(false);
    s.Click({960, 540});
    EXPECT_EQ(below, 2);
    top->gameObject()->SetActive(true);
    top->gameObject()->GetComponent<Image>()->SetEnabled(false);
    s.Click({960, 540});
    EXPECT_EQ(below, 3) << "a disabled image is no target";
    top->gameObject()->GetComponent<Image>()->SetEnabled(true);

    // Reparented under a panel placed elsewhere: it moves with the panel.
    auto* panel = RectTransform::CreateObject("Panel", s.canvas);
    panel->anchorMin = panel->anchorMax = {0, 0};
    panel->SetAnchoredPosition({300, 300});
    panel->sizeDelta = {10, 10};
    top->transform().SetParent(&panel->transform(), false);
    top->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    s.Click({960, 540});
    EXPECT_EQ(below, 4);
    s.Click({300, 300});
    EXPECT_EQ(above, 2);

    // Moved during a frame: the frame draws it where it went.
    Button* runner = s.MakeButton("Runner", s.canvas, {1500, 800}, &moved);
    auto* mover = runner->gameObject()->AddComponent<Mover>();
    mover->to = {1500, 300};
    mover->go = true;
    s.world.Frame(1.f / 60.f);
    s.Click({1500, 800});
    EXPECT_EQ(moved, 0);
    s.Click({1500, 300});
    EXPECT_EQ(moved, 1);

    // Destroyed: gone from the list at once.
    s.world.Destroy(runner->gameObject());
    s.world.Frame(1.f / 60.f);
    s.Click({1500, 300});
    EXPECT_EQ(moved, 1);
}

TEST(DrawnHits, AResizedWindowIsHitWhereItIsNowDrawn) {
    DrawnUI s;
    int clicks = 0;
    s.MakeButton("Corner", s.canvas, {100, 100}, &clicks);
    s.world.Frame(1.f / 60.f);
    // Half the size: the same canvas point is at half the pixels.
    s.ui->SetScreenSizeOverride(Vec2{240, 135});
    s.Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
