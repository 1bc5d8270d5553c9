// Dropdowns, sliders and copies of widgets: when values notify, how they clamp, and the open list.
#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "ui_test_scene.hpp"

namespace {

using engine::Dropdown;
using engine::GameObject;
using engine::Slider;
using engine::Vec2;
using uitest::UIScene;

// A three-option dropdown centred at (960, 600), covering x 810 to 1110 and y 570 to 630, with a
// caption label. The handler is subscribed after the options are set, so the recorded changes
// start with what the test does. It captures this, so the scene must stay where it was built.
struct DropdownScene : UIScene {
    Dropdown* dd = nullptr;
    engine::Label* caption = nullptr;
    std::vector<int> changes;
    DropdownScene() {
        GameObject* go = Target("Language", root(), {960, 600}, {300, 60});
        dd = go->AddComponent<Dropdown>();
        auto* captionRect = engine::RectTransform::CreateObject("Caption", go);
        captionRect->Stretch();
        caption = captionRect->gameObject()->AddComponent<engine::Label>();
        dd->captionText = caption;
        dd->SetOptions({"English", "简体中文", "Deutsch"});
        dd->onValueChanged.Subscribe([this](int v) { changes.push_back(v); });
    }
};

TEST(DropdownValue, NotifiesOnlyOnARealChangeAndClampsOutOfRange) {
    struct Step { const char* what; bool notify; int set; int value; std::vector<int> changes; };
    DropdownScene s;
    // The steps run on one dropdown, so their order matters: each starts from the value the last
    // one left, and the changes pile up. With three options 99 clamps to 2, which differs from the
    // 1 before it and is reported; the final silent 7 also lands on 2 but adds nothing.
    const Step steps[] = {
        {"silent set", false, 2, 2, {}},
        {"same value again", true, 2, 2, {}},
        {"a change", true, 1, 1, {1}},
        {"past the end clamps to the last", true, 99, 2, {1, 2}},
        {"negative clamps to the first", true, -5, 0, {1, 2, 0}},
        {"silent out of range clamps too", false, 7, 2, {1, 2, 0}},
    };
    for (const Step& st : steps) {
        if (st.notify) s.dd->SetValue(st.set);
        else s.dd->SetValueWithoutNotify(st.set);
        EXPECT_EQ(s.dd->value(), st.value) << st.what;
        EXPECT_EQ(s.changes, st.changes) << st.what;
        // Checked after silent steps too, so setting without notifying must still update the
        // caption. The index is the expected clamped value, not the requested one, which could lie
        // outside the options.
        EXPECT_EQ(s.caption->text(), s.dd->options()[size_t(st.value)]) << st.what << ": the caption shows the value";
    }
}

TEST(DropdownValue, RebuildingTheOptionsResetsTheIndexSilently) {
    DropdownScene s;
    s.dd->SetValueWithoutNotify(2);
    s.dd->ClearOptions();
    EXPECT_EQ(s.dd->value(), 0);
    EXPECT_EQ(s.caption->text(), "");
    // The value is already 0 and 4 clamps to 0, so this counts as no change and the list of
    // changes stays empty.
    s.dd->SetValue(4);
    EXPECT_EQ(s.dd->value(), 0) << "no options: index 0";
    EXPECT_TRUE(s.changes.empty());
    s.dd->AddOptions({"Windowed", "Full screen"});
    s.dd->RefreshShownValue();
    EXPECT_EQ(s.caption->text(), "Windowed");
    s.dd->SetValue(1);  // selecting an index again after a rebuild reports a change
    EXPECT_EQ(s.changes, std::vector<int>{1});
}

TEST(DropdownList, OpensOnClickPicksAnOptionAndClosesOnAClickOutside) {
    DropdownScene s;
    s.Tap({960, 600});
    ASSERT_TRUE(s.dd->IsExpanded());
    // A Ref tests false once its object is destroyed, so it can be checked after the list closes,
    // where a raw pointer would dangle.
    engine::Ref<GameObject> list = s.dd->listObject();
    EXPECT_EQ(s.root()->transform().children().back(), list.Get()) << "drawn over the rest of the canvas";
    // Options hang below the dropdown (bottom edge at 570), one row of its height each: option 1 spans 510 .. 450.
    s.Tap({960, 480});
    EXPECT_FALSE(s.dd->IsExpanded());
    EXPECT_FALSE(list) << "the list goes away";
    EXPECT_EQ(s.dd->value(), 1);
    EXPECT_EQ(s.changes, std::vector<int>{1});
    EXPECT_EQ(s.caption->text(), "简体中文");

    s.Tap({960, 600});
    ASSERT_TRUE(s.dd->IsExpanded());
    s.Tap({100, 1000});  // anywhere else
    EXPECT_FALSE(s.dd->IsExpanded());
    EXPECT_EQ(s.dd->value(), 1);
    s.Tap({960, 600});
    // The value is still 1 from the first pick, and y 480 is the middle of that option's row, so
    // the list closes without a second entry in the changes.
    s.Tap({960, 480});  // picking the option already selected reports nothing
    EXPECT_FALSE(s.dd->IsExpanded());
    EXPECT_EQ(s.changes, std::vector<int>{1});

    s.dd->interactable = false;
    s.Tap({960, 600});
    EXPECT_FALSE(s.dd->IsExpanded());
}

// A slider 400 units wide, so a pointer at x maps to (x - 400) / 400 of the range. Fill and handle
// are children placed through their anchors, which the slider moves as its value changes.
struct SliderScene : UIScene {
    Slider* slider = nullptr;
    engine::RectTransform* fill = nullptr;
    engine::RectTransform* handle = nullptr;
    std::vector<float> changes;
    SliderScene() {
        GameObject* go = Target("Music", root(), {600, 400}, {400, 40});  // x 400 .. 800
        slider = go->AddComponent<Slider>();
        fill = engine::RectTransform::CreateObject("Fill", go);
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        // With no size of its own beyond the anchors, the fill is exactly as wide as the span
        // between them: a quarter of 400 gives 100.
        fill->sizeDelta = {0, 0};
        handle = engine::RectTransform::CreateObject("Handle", go);
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
};

TEST(SliderValue, ClampsNotifiesOnChangeAndMovesFillAndHandle) {
    SliderScene s;
    s.slider->SetRange(0, 2);
    // In a range of 0 to 2 the value 0.5 is a quarter of the way, so the anchors go to 0.25, not
    // 0.5. This also shows that a silent set still moves the fill and handle.
    s.slider->SetValueWithoutNotify(0.5f);
    EXPECT_TRUE(s.changes.empty());
    EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(s.handle->anchorMin.x, 0.25f);
    EXPECT_NEAR(s.fill->rect().width, 100.f, 1e-3f);
    s.slider->SetValue(0.5f);
    EXPECT_TRUE(s.changes.empty()) << "no change, no notification";
    s.slider->SetValue(5.f);
    EXPECT_FLOAT_EQ(s.slider->value(), 2.f);
    s.slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.f) << "NaN reads as the minimum";
    // Clamping comes before the notification: 5 is reported as 2, and NaN as 0. The check stands
    // ahead of the whole-number step, whose own change would add a third entry.
    EXPECT_EQ(s.changes, (std::vector<float>{2.f, 0.f}));
    s.slider->wholeNumbers = true;
    s.slider->SetValue(1.4f);
    EXPECT_FLOAT_EQ(s.slider->value(), 1.f);
}

TEST(SliderValue, FollowsThePointerWhilePressedEvenOutsideItsRect) {
    SliderScene s;
    s.Down({500, 400});
    EXPECT_FLOAT_EQ(s.slider->value(), 0.25f);
    s.Move({700, 900});  // far above, x at three quarters
    EXPECT_FLOAT_EQ(s.slider->value(), 0.75f);
    // This x would give (1500 - 400) / 400 = 2.75, which clamps to 1. The release at the same
    // place gives 1 again, so it adds no fourth change.
    s.Move({1500, 900});
    EXPECT_FLOAT_EQ(s.slider->value(), 1.f);
    s.Up({1500, 900});
    // If the slider still followed the pointer, its left edge at x 400 would set the value to 0.
    s.Move({400, 400});
    EXPECT_FLOAT_EQ(s.slider->value(), 1.f) << "released: moves no longer change it";
    EXPECT_EQ(s.changes, (std::vector<float>{0.25f, 0.75f, 1.f}));
}

TEST(WidgetCopies, KeepAuthoredSettingsButNotRuntimeListenersOrState) {
    UIScene s;
    GameObject* tmpl = s.world.CreateTemplate("Card");
    tmpl->AddComponent<engine::RectTransform>();
    tmpl->AddComponent<engine::Image>();
    auto* button = tmpl->AddComponent<engine::Button>();
    // Refers to the template's own image, so the copy is right only if instantiating redirects the
    // reference to the matching component on the new object.
    button->targetGraphic = tmpl->GetComponent<engine::Image>();
    button->SetInteractable(false);
    int calls = 0;
    button->onClick.Subscribe([&] { ++calls; });
    auto* label = tmpl->AddComponent<engine::Label>();
    label->SetText("Lv.3");

    GameObject* copy = engine::Instantiate(tmpl, s.root());
    auto* copied = copy->GetComponent<engine::Button>();
    EXPECT_FALSE(copied->interactable());
    EXPECT_EQ(copied->targetGraphic.Get(), copy->GetComponent<engine::Image>()) << "points at the copy's own image";
    EXPECT_EQ(copied->onClick.HandlerCount(), 0u);
    EXPECT_EQ(copy->GetComponent<engine::Label>()->text(), "Lv.3");
    // Switched on before the click, since with the button off a count of zero could come from that
    // alone and would not show that the template's listener was left behind.
    copied->SetInteractable(true);
    copied->Click();
    EXPECT_EQ(calls, 0);
}

}  // namespace
