// A hovered widget that is switched off hears that the pointer has left it, and a dropdown near the
// bottom of the screen opens its list upwards.
#include "engine/core/binding.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/label.hpp"
#include "ui_test_scene.hpp"

using engine::Button;
using engine::GameObject;
using uitest::Recorder;
using uitest::UIScene;

namespace {
struct HidesPanel : engine::ComponentT<HidesPanel> {
    engine::Ref<GameObject> panel;
    static void DeclareOperations(engine::Operations<HidesPanel>& ops) { ops.Add<&HidesPanel::Hide>("Hide"); }
    void Hide() { panel->SetActive(false); }
};
}  // namespace

TEST(PointerHover, AWidgetSwitchedOffWhileHoveredGetsItsExit) {
    UIScene s;
    GameObject* panel = s.Target("Panel", s.root(), {960, 540}, {800, 600});
    GameObject* close = s.Target("Close", panel, {400, 100}, {200, 80});
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = close->GetComponent<engine::Image>();
    auto* rec = close->AddComponent<Recorder>();
    auto* hider = s.root()->AddComponent<HidesPanel>();
    hider->panel = panel;
    button->onClickBindings.push_back(engine::OperationBinding::Bind(s.root(), "Hide"));

    // Its own click hides it: the exit comes with the same release, before the next frame.
    const engine::Vec2 at{960, 340};  // the button's centre
    s.Move(at);
    s.Down(at);
    s.ui->InjectPointer({engine::kMousePointer, engine::PointerPhase::Up, s.Px(at)});
    s.ui->PlatformEvents();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(rec->Count("exit"), 1);
    EXPECT_FALSE(button->isHovered());

    // Shown again under the resting mouse: one new enter; hidden by other code: the exit at the next frame.
    panel->SetActive(true);
    s.Frame();
    EXPECT_EQ(rec->Count("enter"), 2);
    panel->SetActive(false);
    s.Frame();
    EXPECT_EQ(rec->Count("exit"), 2);
    EXPECT_EQ(rec->Count("enter"), 2);
}

TEST(DropdownList, OpensUpwardsWhenThereIsNoRoomBelow) {
    UIScene s;
    struct Case {
        float centreY;
        bool above;
    };
    for (Case c : {Case{900, false}, Case{120, true}}) {
        GameObject* box = s.Target("Box", s.root(), {960, c.centreY}, {400, 60});
        auto* d = box->AddComponent<engine::Dropdown>();
        d->itemHeight = 50;
        d->SetOptions({"a", "b", "c", "d", "e", "f"});
        s.Frame();
        d->Show();
        ASSERT_TRUE(d->IsExpanded());
        auto* options = d->listObject()->FindChild("Options")->GetComponent<engine::RectTransform>();
        engine::UIRect r = options->rect();
        const float dropTop = c.centreY + 30, dropBottom = c.centreY - 30;
        if (c.above) {
            EXPECT_NEAR(r.y, dropTop, 0.5f) << "the list starts at the dropdown's top edge";
            EXPECT_NEAR(r.y + r.height, dropTop + 300, 0.5f);
        } else {
            EXPECT_NEAR(r.y + r.height, dropBottom, 0.5f) << "the list hangs from the dropdown's bottom edge";
        }
        d->Hide();
        s.world.Destroy(box);
        s.Frame();
    }
}
