// Buttons that grow and bracket their label while hovered, and the one cursor object.
#include <gtest/gtest.h>

#include "content/setup.hpp"
#include "engine/core/binding.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui_test_scene.hpp"
#include "game/menus/animated_cursor.hpp"
#include "game/menus/button_hover.hpp"
#include "harness/harness.hpp"

using engine::GameObject;
using game::ButtonHover;

namespace {

// Puts a hoverable button in a test scene and moves a simulated pointer over it, frame by frame,
// to check its scale and label; a last test loads the lobby twice and counts cursors. Hovering
// brackets the label at once, while the scale grows to about 1.5 and then settles at about 1.2.
// This component gives a click something to call by name that hides the button's own panel.
struct HidesPanel : engine::ComponentT<HidesPanel> {
    engine::Ref<GameObject> panel;
    static void DeclareOperations(engine::Operations<HidesPanel>& ops) { ops.Add<&HidesPanel::Hide>("Hide"); }
    void Hide() { panel->SetActive(false); }
};

class Hover : public ::testing::Test {
protected:
    void SetUp() override {
        s.world.AddModule(std::make_unique<engine::TweenSystem>());
        panel = s.Target("Panel", s.root(), {960, 540}, {800, 600});
        GameObject* go = s.Target("PlayButton", panel, {400, 300}, {300, 80});
        // With the pivot in the middle the button grows evenly around its centre, so scaling does
        // not move it out from under the pointer.
        go->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
        button = go->AddComponent<engine::Button>();
        label = s.world.CreateObject("Label", go)->AddComponent<engine::Label>();
        label->SetText("Play");
        hover = go->AddComponent<ButtonHover>();
        hover->buttonText = label;
        s.Frame();
    }
    // The time scale is shared by the whole process, so a test that stops time must not leave it
    // stopped for the next.
    void TearDown() override { engine::Time::SetTimeScale(1.f); }
    float Scale() const { return button->transform().localScale().x; }
    // Runs whole frames, counted as a sixtieth of a second each, until at least t has passed: 0.08
    // takes 5 frames.
    void Seconds(float t) {
        for (float done = 0; done < t; done += 1.f / 60.f) s.Frame();
    }

    uitest::UIScene s;
    GameObject* panel = nullptr;
    engine::Button* button = nullptr;
    engine::Label* label = nullptr;
    ButtonHover* hover = nullptr;
    const engine::Vec2 over{960, 540}, away{200, 100};
};

TEST_F(Hover, GrowsBracketsAndSettlesWhereGameTimeRuns) {
    s.Move(over);
    EXPECT_EQ(label->text(), "「Play」");
    float peak = 1.f;
    // The largest scale seen is recorded, because the peak may fall between checks and the button
    // shrinks again right after it.
    for (int i = 0; i < 14; ++i) {
        s.Frame();
        peak = std::max(peak, Scale());
    }
    EXPECT_NEAR(peak, 1.5f, 0.03f);
    Seconds(0.3f);
    EXPECT_NEAR(Scale(), 1.2f, 0.01f);
    s.Move(away);
    EXPECT_EQ(label->text(), "Play");
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(Hover, AtTimeScaleZeroItGrowsAndStaysLargeUntilThePointerLeaves) {
    engine::Time::SetTimeScale(0.f);
    s.Move(over);
    Seconds(1.f);
    EXPECT_NEAR(Scale(), 1.5f, 0.01f) << "the grow step runs on unscaled time, the settle step waits for game time";
    s.Move(away);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(Hover, LeavingDuringTheGrowShrinksFromWhereItIs) {
    s.Move(over);
    Seconds(0.08f);
    float partway = Scale();
    EXPECT_GT(partway, 1.05f);
    // The bounds prove that the pointer leaves in mid-growth, before the peak of 1.5; otherwise
    // the test would say nothing about interrupting.
    EXPECT_LT(partway, 1.45f);
    s.Move(away);
    float peak = partway;
    for (int i = 0; i < 20; ++i) {
        s.Frame();
        peak = std::max(peak, Scale());
    }
    EXPECT_LE(peak, partway + 0.01f) << "the grow stopped when the pointer left";
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(Hover, AClickThatHidesItsPanelLeavesTheButtonPlainForTheNextShowing) {
    auto* hider = s.root()->AddComponent<HidesPanel>();
    hider->panel = panel;
    button->onClickBindings.push_back(engine::OperationBinding::Bind(s.root(), "Hide"));
    s.Move(over);
    Seconds(0.3f);
    s.Tap(over);
    EXPECT_FALSE(panel->activeSelf());
    // The button vanished while hovered, so going inactive must itself restore the label, the
    // scale and the hover state.
    EXPECT_EQ(label->text(), "Play");
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    EXPECT_FALSE(hover->isHovered());

    panel->SetActive(true);
    // The pointer has not moved, so the shown button is hovered again within a frame.
    s.Frame();
    EXPECT_EQ(label->text(), "「Play」") << "bracketed once, not around the old brackets";
}

TEST_F(Hover, ASecondEnterWithoutAnExitBracketsOnce) {
    engine::PointerData d;
    // The handlers are called directly, which gives a repeated enter regardless of how the scene
    // tracks the pointer.
    hover->OnPointerEnter(d);
    hover->OnPointerEnter(d);
    EXPECT_EQ(label->text(), "「Play」");
    hover->OnPointerExit(d);
    EXPECT_EQ(label->text(), "Play");
}

TEST_F(Hover, WithoutLabelOrSoundItOnlyScales) {
    hover->buttonText = nullptr;
    engine::Time::SetTimeScale(0.f);
    s.Move(over);
    Seconds(0.3f);
    EXPECT_NEAR(Scale(), 1.5f, 0.01f);
    // The label still exists but is no longer linked to the hover, so its text must stay as it
    // was.
    EXPECT_EQ(label->text(), "Play");
}

TEST(Cursor, OneCursorObjectLivesAcrossLobbyLoadsAndStaysHidden) {
    test::Harness h({.setup = content::InstallGame});
    h.LoadScene(0);
    h.Step(3);
    h.LoadScene(0);
    h.Step(3);
    // The true argument includes inactive objects; the cursor stays hidden and would otherwise not
    // be found.
    auto cursors = h.world().FindObjectsOfType<game::AnimatedCursor>(true);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0], game::AnimatedCursor::instance.Get());
    EXPECT_FALSE(cursors[0]->gameObject()->activeSelf());
}

}  // namespace
