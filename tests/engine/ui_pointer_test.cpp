// Pointer routing: hit order, clicks only on release over the pressed button, capture, hover, touches
// that are separate pointers, focus loss, and all of it at time scale 0.
#include "engine/core/binding.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "ui_test_scene.hpp"

namespace {

using engine::Button;
using engine::GameObject;
using engine::PointerPhase;
using engine::Vec2;
using uitest::Recorder;
using uitest::UIScene;

// A covers (200, 250) to (400, 350) and B covers (600, 250) to (800, 350), so no test point lies
// on both and nowhere is on neither.
struct TwoButtons : UIScene {
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
    const Vec2 atA{300, 300}, atB{700, 300}, nowhere{1500, 900};
    TwoButtons() {
        a = Target("A", root(), atA, {200, 100})->AddComponent<Button>();
        b = Target("B", root(), atB, {200, 100})->AddComponent<Button>();
        // The listeners capture this and count into the scene's own fields, so a TwoButtons has to
        // stay at one address while its buttons can still fire.
        a->onClick.Subscribe([this] { ++clicksA; });
        b->onClick.Subscribe([this] { ++clicksB; });
    }
};

TEST(ButtonClick, HappensOnlyOnReleaseOverThePressedButton) {
    struct Step { PointerPhase phase; char where; };  // 'a', 'b' or ' ' (nowhere)
    struct Case { const char* name; std::vector<Step> steps; int clicksA, clicksB; };
    using P = PointerPhase;
    // A click needs both ends on the same button. Wandering off does not disarm the press, so the
    // third row still counts 1, while sliding onto A with a press begun elsewhere does not arm it.
    const Case cases[] = {
        {"press and release on A", {{P::Down, 'a'}, {P::Up, 'a'}}, 1, 0},
        {"press on A, release on B", {{P::Down, 'a'}, {P::Move, 'b'}, {P::Up, 'b'}}, 0, 0},
        {"press on A, wander off and come back", {{P::Down, 'a'}, {P::Move, ' '}, {P::Move, 'a'}, {P::Up, 'a'}}, 1, 0},
        {"press outside, release on A", {{P::Down, ' '}, {P::Move, 'a'}, {P::Up, 'a'}}, 0, 0},
        {"press on A, release outside", {{P::Down, 'a'}, {P::Up, ' '}}, 0, 0},
        {"a cancel never clicks", {{P::Down, 'a'}, {P::Cancel, 'a'}}, 0, 0},
        {"release with no press", {{P::Up, 'a'}}, 0, 0},
    };
    // Every case gets a fresh scene, because a leftover press, hover or click count would leak
    // into the next row.
    for (const Case& c : cases) {
        TwoButtons s;
        for (const Step& st : c.steps) {
            // Any letter other than 'a' or 'b' falls through to nowhere, so a mistyped step turns
            // into an empty-space step instead of failing.
            s.Event(engine::kMousePointer, st.phase, st.where == 'a' ? s.atA : st.where == 'b' ? s.atB : s.nowhere);
            // A frame after each step keeps a press and its release from being handled in the same
            // frame.
            s.Frame();
        }
        EXPECT_EQ(s.clicksA, c.clicksA) << c.name;
        EXPECT_EQ(s.clicksB, c.clicksB) << c.name;
        // This holds for all endings, including the cancel and the release outside: none may leave
        // A stuck down.
        EXPECT_FALSE(s.a->isPressed()) << c.name;
    }
}

struct Counter : engine::ComponentT<Counter> {
    int n = 0;
    void Bump() { ++n; }
    // The string is the key that OperationBinding::Bind looks up on the target, so it must stay
    // equal to the "Bump" used in the test below.
    static void DeclareOperations(engine::Operations<Counter>& ops) { ops.Add<&Counter::Bump>("Bump"); }
};

TEST(ButtonClick, CallsAuthoredBindingsThenListenersAndRespectsInteractable) {
    TwoButtons s;
    GameObject* target = s.world.CreateObject("Target");
    auto* counter = target->AddComponent<Counter>();
    s.a->onClickBindings.push_back(engine::OperationBinding::Bind(target, "Bump"));
    std::vector<std::string> order;
    // The listener reads the counter while it runs: n is already 1 if the binding went first and
    // still 0 if it did not. That only tells the order for the first click, as n keeps growing.
    s.a->onClick.Subscribe([&] { order.push_back(counter->n == 1 ? "listener after binding" : "listener first"); });
    s.Tap(s.atA);
    EXPECT_EQ(counter->n, 1);
    EXPECT_EQ(order, std::vector<std::string>{"listener after binding"});

    auto* img = s.a->gameObject()->GetComponent<engine::Image>();
    s.a->targetGraphic = img;
    // No frame runs before the tint is read, so SetInteractable itself has to recolour the target
    // graphic.
    s.a->SetInteractable(false);
    EXPECT_EQ(img->tint(), s.a->disabledColor) << "a disabled button looks dimmed";
    s.Tap(s.atA);
    // Both counts keep their value from the first tap, which shows that disabling blocks the
    // authored binding as well as the listener.
    EXPECT_EQ(counter->n, 1);
    EXPECT_EQ(s.clicksA, 1);
    s.a->SetInteractable(true);
    EXPECT_EQ(img->EffectiveColor(), s.a->highlightedColor) << "the mouse still rests on it";
}

TEST(ButtonClick, WorksAtTimeScaleZero) {
    TwoButtons s;
    engine::Time::SetTimeScale(0.f);
    s.Tap(s.atB);
    // The time scale is global, so it is put back before the check and later tests do not run at
    // scale 0.
    engine::Time::SetTimeScale(1.f);
    EXPECT_EQ(s.clicksB, 1);
}

TEST(PointerCapture, DragsAndTheReleaseGoToThePressedElementEvenOutsideIt) {
    UIScene s;
    auto* pad = s.Target("Pad", s.root(), {300, 300}, {200, 200})->AddComponent<Recorder>();
    auto* other = s.Target("Other", s.root(), {1200, 300}, {200, 200})->AddComponent<Recorder>();
    s.Down({300, 300}, 0);
    s.Move({1200, 300}, 0);  // right over the other element
    s.Move({1900, 1000}, 0);
    s.Up({1900, 1000}, 0);
    // Hover stays with the pad while it holds the capture: "exit" comes after "up", not when the
    // pointer first leaves the pad. There is no "click", since the release was outside.
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"enter", "down", "drag", "drag", "up", "exit"}));
    EXPECT_EQ(other->Count("down") + other->Count("drag") + other->Count("up") + other->Count("click"), 0);
    // The drag reports where the pointer is, in canvas units, with the pressed element's rect.
    const engine::PointerData& last = pad->data[3];
    EXPECT_FLOAT_EQ(last.canvasPosition.x, 1900.f);
    EXPECT_FLOAT_EQ(last.canvasPosition.y, 1000.f);
    EXPECT_FLOAT_EQ(last.rect.x, 200.f);
    // The press position is in screen pixels, unlike canvasPosition, hence the conversion through
    // Px. It stays at the point of the press however far the drag goes.
    EXPECT_EQ(last.pressPosition, s.Px({300, 300}));
}

TEST(PointerCapture, EachTouchIsItsOwnPointerAndIsNotCountedTwice) {
    TwoButtons s;
    auto* ra = s.a->gameObject()->AddComponent<Recorder>();
    s.Event(0, PointerPhase::Down, s.atA);
    s.Event(0, PointerPhase::Down, s.atA);  // the same touch reported again
    s.Event(1, PointerPhase::Down, s.atB);
    s.Frame();
    EXPECT_EQ(ra->Count("down"), 1);
    EXPECT_TRUE(s.a->isPressed());
    EXPECT_TRUE(s.b->isPressed());
    EXPECT_TRUE(s.ui->IsPointerOverUI(0));
    EXPECT_TRUE(s.ui->IsPointerOverUI(1));
    EXPECT_FALSE(s.ui->IsPointerOverUI(engine::kMousePointer)) << "touches are not the mouse";

    s.Up(s.atB, 1);  // releasing one touch leaves the other pressed
    EXPECT_EQ(s.clicksB, 1);
    EXPECT_TRUE(s.a->isPressed());
    s.Up(s.atA, 0);
    EXPECT_EQ(s.clicksA, 1);
    // The repeated Down adds no second "enter" or "down". The closing "exit" comes because a
    // lifted touch no longer hovers, whereas a mouse would still rest there.
    EXPECT_EQ(ra->calls, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_FALSE(s.ui->IsPointerOverUI(0)) << "a lifted touch is over nothing";
}

TEST(PointerCapture, LosingFocusReleasesEveryCapturedPointerWithoutAClick) {
    TwoButtons s;
    auto* ra = s.a->gameObject()->AddComponent<Recorder>();
    auto* rb = s.b->gameObject()->AddComponent<Recorder>();
    s.Down(s.atA, engine::kMousePointer);
    s.Down(s.atB, 3);
    // Both a mouse press and a touch are held here, so the cancel has to reach each captured
    // pointer and not just the mouse.
    s.ui->InjectFocusLost();
    s.Frame();
    EXPECT_EQ(ra->Count("cancel"), 1);
    EXPECT_EQ(rb->Count("cancel"), 1);
    EXPECT_FALSE(s.a->isPressed());
    EXPECT_FALSE(s.b->isPressed());
    // The releases that arrive after focus came back click nothing.
    s.Up(s.atA, engine::kMousePointer);
    s.Up(s.atB, 3);
    EXPECT_EQ(s.clicksA + s.clicksB, 0);
    // Not even "up" is delivered: the cancel already ended the capture, so a late release belongs
    // to no element.
    EXPECT_EQ(ra->Count("up") + rb->Count("up"), 0);
}

TEST(PointerHover, EntersAndExitsAlongTheHoveredChain) {
    UIScene s;
    GameObject* card = s.Target("Card", s.root(), {500, 500}, {300, 400});
    auto* cardRec = card->AddComponent<Recorder>();
    // The position counts from the card's lower-left corner at (350, 300), which puts the button's
    // centre at (500, 400), the point the mouse moves to below.
    GameObject* inner = s.Target("Select", card, {150, 100}, {200, 80});  // inside the card, near its bottom
    auto* button = inner->AddComponent<Button>();
    button->targetGraphic = inner->GetComponent<engine::Image>();
    auto* innerRec = inner->AddComponent<Recorder>();

    s.Move({500, 650});  // over the card only
    s.Move({500, 400});  // over the button inside the card
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(button->targetGraphic->tint(), button->highlightedColor);
    s.Move({1500, 650});  // off both
    EXPECT_EQ(cardRec->calls, (std::vector<std::string>{"enter", "exit"})) << "moving onto a child does not leave the card";
    EXPECT_EQ(innerRec->calls, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->targetGraphic->tint(), button->normalColor);

    // The UI moving under a resting mouse counts too.
    s.Move({500, 650});
    EXPECT_TRUE(s.ui->IsPointerOverUI());
    // The mouse does not move from here on, so the frame itself must work out again what lies
    // under it.
    card->SetActive(false);
    s.Frame();
    EXPECT_FALSE(s.ui->IsPointerOverUI());
    card->SetActive(true);
    s.Frame();
    EXPECT_TRUE(s.ui->IsPointerOverUI());
    // The three are the first move onto the card, the return to it after leaving, and its
    // reactivation under the still mouse.
    EXPECT_EQ(cardRec->Count("enter"), 3);
}

TEST(PointerHit, TopmostTargetWinsAcrossSiblingsCanvasesAndFlags) {
    UIScene s;
    GameObject* below = s.Target("Below", s.root(), {500, 500}, {200, 200});
    GameObject* above = s.Target("Above", s.root(), {500, 500}, {100, 100});
    // Both boxes contain this point, so each result below depends on the priority rules and not on
    // geometry.
    Vec2 p = s.Px({500, 500});
    EXPECT_EQ(s.ui->Raycast(p), above) << "later siblings draw and hit on top";

    above->GetComponent<engine::Image>()->raycastTarget = false;
    s.Frame();
    EXPECT_EQ(s.ui->Raycast(p), below) << "not a raycast target";
    above->GetComponent<engine::Image>()->raycastTarget = true;
    above->SetActive(false);
    s.Frame();
    EXPECT_EQ(s.ui->Raycast(p), below) << "inactive objects are not hit";
    above->SetActive(true);

    // A canvas with a higher sort order is above, even if it was made first...
    engine::Canvas* overlay = s.MakeCanvas("Overlay", engine::CanvasMode::ScreenSpace, 5);
    GameObject* top = s.Target("Top", overlay->gameObject(), {500, 500}, {50, 50});
    engine::Canvas* late = s.MakeCanvas("Late", engine::CanvasMode::ScreenSpace, 1);
    s.Target("Late box", late->gameObject(), {500, 500}, {50, 50});
    s.Frame();
    EXPECT_EQ(s.ui->Raycast(p), top);
    // ...and screen canvases are above world ones whatever their order.
    engine::Canvas* world = s.MakeCanvas("World", engine::CanvasMode::WorldSpace, 100);
    // The huge size makes the world canvas cover the tested point, so it loses to the screen
    // canvases by rank and not by being elsewhere. The last check confirms that it can be hit
    // there.
    world->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {100000, 100000};
    world->gameObject()->AddComponent<engine::Image>();
    s.Frame();
    EXPECT_EQ(s.ui->Raycast(p), top);
    overlay->gameObject()->SetActive(false);
    late->gameObject()->SetActive(false);
    s.root()->SetActive(false);
    s.Frame();
    EXPECT_EQ(s.ui->Raycast(p), world->gameObject());
}

// Equal canvases stack in the order they were last switched on, however the switching in between
// reorders the module's list (a leaving canvas hands its slot to another).
TEST(PointerHit, EqualCanvasesStackByTheirLastSwitchingOnThroughScatteredSwitching) {
    UIScene s;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i) {
        engine::Canvas* c = s.MakeCanvas("Layer " + std::to_string(i));
        boxes.push_back(s.Target("Box " + std::to_string(i), c->gameObject(), {500, 500}, {100, 100}));
    }
    auto layer = [&](int i) { return boxes[static_cast<size_t>(i)]->transform().parent()->gameObject(); };
    const Vec2 p = s.Px({500, 500});
    s.Frame();
    ASSERT_EQ(s.ui->Raycast(p), boxes[3]);
    // Each step: which layer to switch, on or off, and the box on top afterwards.
    struct Step {
        int layer;
        bool on;
        int top;
    };
    const Step steps[] = {{0, false, 3}, {3, false, 2}, {0, true, 0}, {1, false, 0}, {0, false, 2},
                          {3, true, 3},  {1, true, 1},  {2, false, 1}, {1, false, 3}, {3, false, -1}};
    for (const Step& step : steps) {
        layer(step.layer)->SetActive(step.on);
        s.Frame();
        GameObject* expected = step.top < 0 ? nullptr : boxes[static_cast<size_t>(step.top)];
        EXPECT_EQ(s.ui->Raycast(p), expected) << "after layer " << step.layer << (step.on ? " on" : " off");
    }
}

TEST(PointerDrag, AButtonInsideAScrollViewHandsADragToTheViewAndDoesNotClick) {
    UIScene s;
    GameObject* viewGo = s.Target("Scroll", s.root(), {500, 500}, {400, 400});  // (300, 300) .. (700, 700)
    engine::RectTransform* content = uitest::MakeScrollView(viewGo, 1000);
    auto* view = viewGo->GetComponent<engine::ScrollView>();
    GameObject* item = s.Target("Item", content->gameObject(), {200, -100}, {300, 100});
    // Anchoring to the content's top-left corner makes -100 count down from the top. With the
    // view's top at 700, the item's centre lands at (500, 600), which is onItem.
    item->GetComponent<engine::RectTransform>()->anchorMin = item->GetComponent<engine::RectTransform>()->anchorMax = {0, 1};
    int clicks = 0;
    item->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });

    Vec2 onItem{500, 600};
    ASSERT_EQ(s.ui->Raycast(s.Px(onItem)), item);
    s.Down(onItem);
    s.Move({500, 605});  // under the threshold: still the button's press
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0.f);
    s.Move({500, 750});  // dragged up by 150, leaving the view: the content follows
    s.Up({500, 750});
    // The offset is measured from the press, 750 - 600 = 150, so the 5 units spent under the
    // threshold are not lost.
    EXPECT_FLOAT_EQ(view->scrollOffset(), 150.f);
    EXPECT_EQ(clicks, 0);

    // The item now sits above the viewport: it is clipped there, so it is not hit.
    s.Tap({500, 750});
    EXPECT_EQ(clicks, 0);
    // Scrolled by 150, the item spans y 700 to 800, entirely above the viewport's top edge at 700.
    EXPECT_NE(s.ui->Raycast(s.Px({500, 750})), item);
    // Back at the top, a tap without moving clicks it.
    view->SetScrollOffset(0);
    s.Tap(onItem);
    EXPECT_EQ(clicks, 1);

    // The wheel scrolls the view under the pointer; the offset stays within the content.
    s.ui->InjectScroll(s.Px(onItem), -2.f);
    // One wheel step is 40 units and a negative amount scrolls down: -2 gives 80, then +1 brings
    // it back to 40.
    EXPECT_FLOAT_EQ(view->scrollOffset(), 80.f);
    s.ui->InjectScroll(s.Px(onItem), 1.f);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 40.f);
    s.ui->InjectScroll(s.Px(onItem), -100.f);
    // Unclamped, this would be 40 + 4000 = 4040. The limit is the content height less the viewport
    // height, 1000 - 400 = 600.
    EXPECT_FLOAT_EQ(view->scrollOffset(), 600.f) << "content 1000 high in a 400 high viewport";
}

}  // namespace
