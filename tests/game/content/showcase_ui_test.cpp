// The showcase scene's panel, driven by pointer events through the real frame loop: the button makes
// the knight hop and counts, the slider sets the bloom, the dropdown the time of day; its animator and
// looping tween keep the scene moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/setup.hpp"
#include "content/scenes/showcase_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "harness/harness.hpp"

namespace {

using engine::Vec2;

// Plays the showcase scene as a user would and reads the outcome back from labels, positions and
// colours. Each test gets its own harness; SetUp loads build index 2, runs one frame and keeps the
// scene's controller. The helpers find objects by their scene names, so renaming an object in the
// scene breaks the tests that use it. Input is sent to the harness and takes effect as frames are
// stepped, so the tests act, step and then check.
struct ShowcaseUI : ::testing::Test {
    test::Harness h{{.setup = content::InstallGame}};
    content::ShowcaseController* controller = nullptr;

    void SetUp() override {
        h.LoadScene(2);
        h.Step();
        engine::GameObject* go = h.Find("Showcase");
        ASSERT_NE(go, nullptr) << "build index 2 is not the showcase";
        controller = go->GetComponent<content::ShowcaseController>();
        ASSERT_NE(controller, nullptr);
    }
    // Works from the current pixel rectangle, so call it after the object is laid out. A rectangle
    // at x 100 that is 50 wide gives x 125.
    Vec2 Centre(const char* name) {
        engine::GameObject* go = h.Find(name);
        EXPECT_NE(go, nullptr) << name;
        engine::UIRect r = go->GetComponent<engine::RectTransform>()->PixelRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    std::string Text(const char* name) { return h.Find(name)->GetComponent<engine::Label>()->text(); }
    float KnightY() { return h.Find("Knight")->transform().position().y; }
    float ShadowY() { return h.Find("Knight Shadow")->transform().position().y; }
};

TEST_F(ShowcaseUI, ButtonCountsClicksAndTheKnightHopsAndLands) {
    Vec2 button = Centre("Hop Button");
    // The window test clicks these pixels of a 1280 x 720 window.
    EXPECT_NEAR(button.x, 963, 2);
    EXPECT_NEAR(button.y, 264, 2);

    // Rest heights are taken before the first click; the later checks are relative to them.
    const float ground = KnightY(), shadowGround = ShadowY();
    h.Click({button.x + 150, button.y});  // beside the button, on the panel: not a click
    EXPECT_EQ(controller->clicks(), 0);

    h.Click(button);
    EXPECT_EQ(controller->clicks(), 1);
    EXPECT_EQ(Text("Click Count"), "Clicks: 1");
    float top = ground, shadowDrift = 0;
    // The highest point lasts a moment, so the height is sampled after each of 40 frames. The hop
    // must also be over by then, as the knight is expected exactly on the ground right after the
    // loop.
    for (int i = 0; i < 40; ++i) {
        h.Step();
        top = std::max(top, KnightY());
        shadowDrift = std::max(shadowDrift, std::abs(ShadowY() - shadowGround));
    }
    // A sampled peak can fall short of the true one, so 80 percent of the hop height is enough.
    EXPECT_GT(top, ground + 0.8f * controller->hopHeight);
    EXPECT_LT(shadowDrift, 0.05f) << "the shadow should stay on the ground";
    EXPECT_FLOAT_EQ(KnightY(), ground);

    // A second click in mid-air hops again from there and still lands on the ground.
    h.Click(button);
    h.Step(5);
    h.Click(button);
    EXPECT_EQ(Text("Click Count"), "Clicks: 3");
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(KnightY(), ground);
}

TEST_F(ShowcaseUI, SliderSetsTheBloomAndDropdownTheTimeOfDay) {
    auto* rs = engine::RenderSystem::Get();
    engine::UIRect slider = h.Find("Bloom Slider")->GetComponent<engine::RectTransform>()->PixelRect();
    const float y = slider.y + slider.height * 0.5f;
    h.Pointer({engine::kMousePointer, engine::PointerPhase::Down, {slider.x + 4, y}});
    h.Step();
    // The drag runs past the right end: a slider 200 wide gets moves at offsets 0, 40 and so on up
    // to 240. A frame follows each move so that it is handled separately.
    for (float x = slider.x; x <= slider.x + slider.width + 40; x += 40) {
        h.Pointer({engine::kMousePointer, engine::PointerPhase::Move, {x, y}});
        h.Step();
    }
    h.Pointer({engine::kMousePointer, engine::PointerPhase::Up, {slider.x + slider.width + 40, y}});
    h.Step();
    // The pointer was released 40 pixels beyond the slider, yet the bloom has to stop at 2.
    EXPECT_FLOAT_EQ(rs->bloomIntensity, 2.f);
    EXPECT_EQ(Text("Bloom Value"), "Bloom 2.00");

    auto* knight = h.Find("Knight")->GetComponent<engine::SpriteRenderer>();
    auto* glow = h.Find("Gem Glow")->GetComponent<engine::SpriteRenderer>();
    // Saved before the time of day changes, to compare with afterwards.
    const engine::Color glowDay = glow->color;
    EXPECT_FLOAT_EQ(knight->color.b, 1.f);
    h.Click(Centre("Time Of Day"));
    ASSERT_NE(h.Find("Time Of Day List"), nullptr) << "the dropdown did not open";
    h.Click(Centre("Item 2"));
    // The choice must reach both the dropdown's value and its caption; value 2 reads "Night".
    EXPECT_EQ(controller->timeOfDay->value(), 2);
    EXPECT_EQ(controller->timeOfDay->captionText->text(), "Night");
    EXPECT_LT(knight->color.r, 0.7f) << "night tints the meadow blue";
    EXPECT_EQ(glow->color.a, glowDay.a) << "lights keep their own colour";
}

TEST_F(ShowcaseUI, TorchFlickersAndGemFloats) {
    auto* flame = h.Find("Flame")->GetComponent<engine::SpriteRenderer>();
    engine::GameObject* gem = h.Find("Gem Float");
    int frameChanges = 0;
    float low = gem->transform().position().y, high = low;
    engine::SpriteRef last = flame->sprite;
    for (int i = 0; i < 150; ++i) {  // 2.5 s: more than one float up and down
        h.Step();
        // Counts changes of sprite, not frames. At least 15 in 150 steps means one change per 10
        // steps on average.
        if (flame->sprite != last) ++frameChanges, last = flame->sprite;
        low = std::min(low, gem->transform().position().y);
        high = std::max(high, gem->transform().position().y);
    }
    EXPECT_GE(frameChanges, 15);
    // Low and high start from the same height, so their difference is the full travel of the
    // float; the tolerance leaves room for peaks that fall between frames.
    EXPECT_NEAR(high - low, 0.3f, 0.02f);
}

}  // namespace
