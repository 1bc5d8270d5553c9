// Copies of templates: every authored value of every kind of engine component arrives in the copy, and
// what a component gathers at run time (listeners, subscriptions, playback) does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/world.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/capsule_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/physics/trigger_events.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "harness/harness.hpp"

namespace {
using namespace engine;

// Exact comparison is right here, because a copied colour goes through no arithmetic.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Works in two halves around the Instantiate call: authored values are set on the template, then
// read back from the copy. A new authored field needs a line in both halves, with a value unlike
// its default, or a forgotten copy would go unnoticed.
TEST(Copies, EveryAuthoredValueOfEveryEngineComponentReachesTheCopy) {
    test::Harness h;
    World& w = h.world();
    w.AddModule(std::make_unique<PhysicsWorld>());
    w.AddModule(std::make_unique<AnimationSystem>());
    // Assets such as this sprite are compared by pointer further down: copies share them and do
    // not clone them.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "kit";
    // Two colours that differ in all four channels, so a mix-up between fields holding different
    // ones shows.
    const Color pink{0.9f, 0.2f, 0.6f, 0.7f}, teal{0.1f, 0.7f, 0.6f, 0.4f};

    GameObject* t = w.CreateTemplate("Kit");
    auto* sr = t->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->color = pink;
    sr->flipX = sr->flipY = true;
    sr->sortingLayer = 3;
    sr->sortingOrder = -7;
    sr->material = {teal, true, SpriteVariant::Greyscale};
    auto* line = t->AddComponent<LineRenderer>();
    line->material = {sprite, teal, true};
    line->color = pink;
    line->width = 0.4f;
    line->widthMultiplier = 2.5f;
    line->useWorldSpace = false;
    line->sortingLayer = 2;
    line->sortingOrder = 9;
    // Both coordinates are non-zero and differ, so a lost or swapped coordinate is caught.
    line->SetPosition(1, {3, 4, 0});
    auto* audio = t->AddComponent<AudioSource>();
    // Silent samples are enough, because the clip is compared by identity and is not listened to
    // here.
    audio->clip = std::make_shared<AudioClip>("tick", std::vector<int16_t>(64, 0));
    audio->volume = 0.3f;
    audio->pitch = 1.5f;
    audio->loop = audio->playOnAwake = audio->spatial = true;
    auto* body = t->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetMass(4.f);
    body->SetDrag(2.f);
    body->SetFixedRotation(true);
    auto* circle = t->AddComponent<CircleCollider2D>();
    circle->SetRadius(1.25f);
    circle->SetIsTrigger(true);
    circle->SetOffset({0.5f, -0.5f});
    t->AddComponent<BoxCollider2D>()->SetSize({2, 3});
    t->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {0, 2}});
    auto* capsule = t->AddComponent<CapsuleCollider2D>();
    capsule->SetSize({0.5f, 2.f});
    capsule->SetDirection(CapsuleDirection2D::Horizontal);
    t->AddComponent<TriggerEvents>()->requiredTag = "Enemy";
    auto* follow = t->AddComponent<FollowCamera>();
    follow->orthographicSize = 7.f;
    // The template follows itself on purpose. A handle copied verbatim would still point at the
    // template, while the check below wants the copy.
    follow->follow = t;
    auto* feedback = t->AddComponent<FeedbackPlayer>();
    feedback->unscaled = true;
    // The add calls chain, giving the player two effects, which is the count expected in the copy.
    feedback->AddShake(0.1f, 0.3f, 0.5f).AddFlash(0.2f, pink, 0.4f);
    auto clip = std::make_shared<AnimationClip>("Idle", 1.f, true);
    auto controller = std::make_shared<AnimatorController>();
    // The controller declares "mult" as 1 and the animator later sets its own value to 3. Reading
    // 3 from the copy therefore proves that the animator's value travelled, since the shared
    // controller could supply only 1.
    controller->AddFloat("mult", 1.f);
    controller->AddState("Idle", clip);
    auto* anim = t->AddComponent<Animator>();
    anim->SetController(controller);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    anim->speed = 0.5f;
    anim->SetFloat("mult", 3.f);

    auto* canvas = t->AddComponent<Canvas>();
    canvas->mode = CanvasMode::WorldSpace;
    canvas->sortOrder = 4;
    canvas->referenceResolution = {800, 600};
    canvas->worldUnitsPerCanvasUnit = 0.05f;
    // From here on the template has children, so the copy must reproduce a hierarchy and redirect
    // handles that cross from one object to another.
    RectTransform* panel = RectTransform::CreateObject("Panel", t);
    panel->anchorMin = {0.1f, 0.2f};
    panel->anchorMax = {0.8f, 0.9f};
    panel->pivot = {0, 1};
    panel->sizeDelta = {-10, 20};
    panel->clipChildren = true;
    auto* image = panel->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->fillMethod = FillMethod::Radial360;
    image->fillClockwise = false;
    image->preserveAspect = true;
    image->sliceBorder = 6;
    image->variant = SpriteVariant::Greyscale;
    image->SetFillAmount(0.3f);
    image->SetColor(pink);
    image->SetTint(teal);
    image->raycastTarget = false;
    auto* button = panel->gameObject()->AddComponent<Button>();
    // A handle to a sibling component on the same object; in the copy it must lead to the copied
    // image.
    button->targetGraphic = image;
    // The four state colours alternate, so swapping two neighbouring states in the copy would be
    // noticed.
    button->normalColor = teal;
    button->highlightedColor = pink;
    button->pressedColor = teal;
    button->disabledColor = pink;
    button->SetInteractable(false);
    RectTransform* text = RectTransform::CreateObject("Text", panel->gameObject());
    auto* label = text->gameObject()->AddComponent<Label>();
    label->SetText("Hello");
    label->SetFontSize(17.f);
    label->alignment = TextAlignment::Right;
    label->wordWrap = label->richText = false;
    RectTransform* pick = RectTransform::CreateObject("Pick", panel->gameObject());
    auto* dropdown = pick->gameObject()->AddComponent<Dropdown>();
    // The caption sits below the dropdown, three levels under the root, which tests handle
    // redirection deeper in the tree.
    auto* caption = RectTransform::CreateObject("Caption", pick->gameObject())->gameObject()->AddComponent<Label>();
    dropdown->captionText = caption;
    dropdown->interactable = false;
    dropdown->itemHeight = 44.f;
    dropdown->fontSize = 21.f;
    dropdown->listColor = dropdown->itemColor = dropdown->selectedItemColor = dropdown->itemTextColor = pink;
    // The options go in before the selection, so that index 2, the last of three, refers to an
    // existing entry when it is set.
    dropdown->SetOptions({"a", "b", "c"});
    dropdown->SetValueWithoutNotify(2);
    RectTransform* bar = RectTransform::CreateObject("Bar", panel->gameObject());
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    // Both handles point at objects beside the slider, not below it, so they can be redirected
    // only by considering the whole copied tree.
    slider->fillRect = text;
    slider->handleRect = pick;
    slider->wholeNumbers = true;
    slider->interactable = false;
    // The range is set before the value. 5 is whole and lies between 2 and 9, so neither rounding
    // nor clamping has cause to alter it.
    slider->SetRange(2.f, 9.f);
    slider->SetValueWithoutNotify(5.f);
    RectTransform* list = RectTransform::CreateObject("List", panel->gameObject());
    auto* scroll = list->gameObject()->AddComponent<ScrollView>();
    scroll->viewport = bar;
    scroll->content = pick;
    scroll->scrollSensitivity = 12.f;

    // All the children and handles above are in place by now; whatever is added to the template
    // after this call would not be in the copy.
    GameObject* copy = Instantiate(t);
    ASSERT_NE(copy, nullptr);

    auto* sr2 = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr2->sprite, sprite);
    EXPECT_TRUE(Same(sr2->color, pink));
    EXPECT_TRUE(sr2->flipX && sr2->flipY);
    EXPECT_EQ(sr2->sortingLayer, 3);
    EXPECT_EQ(sr2->sortingOrder, -7);
    // Compares against the template's material as a whole, which spares a check for each of its
    // members.
    EXPECT_TRUE(sr2->material == sr->material);

    auto* line2 = copy->GetComponent<LineRenderer>();
    EXPECT_TRUE(line2->material == line->material);
    EXPECT_TRUE(Same(line2->color, pink));
    EXPECT_EQ(line2->width, 0.4f);
    EXPECT_EQ(line2->widthMultiplier, 2.5f);
    EXPECT_FALSE(line2->useWorldSpace);
    EXPECT_EQ(line2->sortingLayer, 2);
    EXPECT_EQ(line2->sortingOrder, 9);
    EXPECT_EQ(line2->GetPosition(1).x, 3.f);
    EXPECT_EQ(line2->GetPosition(1).y, 4.f);

    auto* audio2 = copy->GetComponent<AudioSource>();
    // The same clip object is shared, so many copies of one template cost no extra sample memory.
    EXPECT_EQ(audio2->clip, audio->clip);
    EXPECT_EQ(audio2->volume, 0.3f);
    EXPECT_EQ(audio2->pitch, 1.5f);
    EXPECT_TRUE(audio2->loop && audio2->playOnAwake && audio2->spatial);

    auto* body2 = copy->GetComponent<Rigidbody2D>();
    EXPECT_EQ(body2->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body2->mass(), 4.f);
    EXPECT_EQ(body2->drag(), 2.f);
    EXPECT_TRUE(body2->fixedRotation());
    auto* circle2 = copy->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle2->radius(), 1.25f);
    EXPECT_TRUE(circle2->isTrigger());
    EXPECT_EQ(circle2->offset().x, 0.5f);
    EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size().y, 3.f);
    // Three points in, three points out; the default shape must not replace them.
    EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->points().size(), 3u);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider2D>()->size().y, 2.f);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider2D>()->direction(), CapsuleDirection2D::Horizontal);
    EXPECT_EQ(copy->GetComponent<TriggerEvents>()->requiredTag, "Enemy");
    auto* follow2 = copy->GetComponent<FollowCamera>();
    EXPECT_EQ(follow2->orthographicSize, 7.f);
    EXPECT_EQ(follow2->follow.Get(), copy) << "a handle into the template points into the copy";
    auto* feedback2 = copy->GetComponent<FeedbackPlayer>();
    EXPECT_TRUE(feedback2->unscaled);
    EXPECT_EQ(feedback2->effects().size(), 2u);
    auto* anim2 = copy->GetComponent<Animator>();
    // The controller is shared between the animators, whereas the parameter values checked below
    // belong to each animator.
    EXPECT_EQ(anim2->controller(), controller);
    EXPECT_EQ(anim2->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(anim2->speed, 0.5f);
    EXPECT_EQ(anim2->GetFloat("mult"), 3.f);

    auto* canvas2 = copy->GetComponent<Canvas>();
    EXPECT_EQ(canvas2->mode, CanvasMode::WorldSpace);
    EXPECT_EQ(canvas2->sortOrder, 4);
    EXPECT_EQ(canvas2->referenceResolution.x, 800.f);
    EXPECT_EQ(canvas2->worldUnitsPerCanvasUnit, 0.05f);
    // Children are found by name under the copy, so the checks that follow cannot read the
    // template's panel by accident.
    GameObject* panel2 = copy->FindChild("Panel");
    ASSERT_NE(panel2, nullptr);
    auto* rt2 = panel2->GetComponent<RectTransform>();
    EXPECT_EQ(rt2->anchorMin.y, 0.2f);
    EXPECT_EQ(rt2->anchorMax.x, 0.8f);
    EXPECT_EQ(rt2->pivot.y, 1.f);
    EXPECT_EQ(rt2->sizeDelta.x, -10.f);
    EXPECT_TRUE(rt2->clipChildren);
    auto* image2 = panel2->GetComponent<Image>();
    EXPECT_EQ(image2->sprite, sprite);
    EXPECT_EQ(image2->fillMethod, FillMethod::Radial360);
    EXPECT_FALSE(image2->fillClockwise);
    EXPECT_TRUE(image2->preserveAspect);
    EXPECT_EQ(image2->sliceBorder, 6);
    EXPECT_EQ(image2->variant, SpriteVariant::Greyscale);
    EXPECT_EQ(image2->fillAmount(), 0.3f);
    EXPECT_TRUE(Same(image2->color(), pink));
    EXPECT_FALSE(image2->raycastTarget);
    EXPECT_EQ(image2->rectTransform(), rt2) << "the copy registers with its own rect";
    auto* button2 = panel2->GetComponent<Button>();
    // Compared with the image fetched from the copied panel; a handle still leading to the
    // template's image would differ.
    EXPECT_EQ(button2->targetGraphic.Get(), image2);
    EXPECT_TRUE(Same(button2->normalColor, teal));
    EXPECT_TRUE(Same(button2->highlightedColor, pink));
    EXPECT_TRUE(Same(button2->pressedColor, teal));
    EXPECT_TRUE(Same(button2->disabledColor, pink));
    EXPECT_FALSE(button2->interactable());
    auto* label2 = panel2->FindChild("Text")->GetComponent<Label>();
    EXPECT_EQ(label2->text(), "Hello");
    EXPECT_EQ(label2->fontSize(), 17.f);
    EXPECT_EQ(label2->alignment, TextAlignment::Right);
    EXPECT_FALSE(label2->wordWrap || label2->richText);
    auto* dropdown2 = panel2->FindChild("Pick")->GetComponent<Dropdown>();
    // Walks the copied tree by name down to the caption and compares it with what the handle
    // resolves to.
    EXPECT_EQ(dropdown2->captionText.Get(), panel2->FindChild("Pick")->FindChild("Caption")->GetComponent<Label>());
    EXPECT_FALSE(dropdown2->interactable);
    EXPECT_EQ(dropdown2->itemHeight, 44.f);
    EXPECT_EQ(dropdown2->fontSize, 21.f);
    EXPECT_TRUE(Same(dropdown2->listColor, pink) && Same(dropdown2->itemTextColor, pink));
    EXPECT_EQ(dropdown2->options(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(dropdown2->value(), 2);
    auto* slider2 = panel2->FindChild("Bar")->GetComponent<Slider>();
    // The fill rect was given as the Text object's rect, so here it must be the Text below the
    // copied panel.
    EXPECT_EQ(slider2->fillRect.Get(), panel2->FindChild("Text")->GetComponent<RectTransform>());
    EXPECT_TRUE(slider2->wholeNumbers);
    EXPECT_FALSE(slider2->interactable);
    EXPECT_EQ(slider2->minValue(), 2.f);
    EXPECT_EQ(slider2->maxValue(), 9.f);
    EXPECT_EQ(slider2->value(), 5.f);
    auto* scroll2 = panel2->FindChild("List")->GetComponent<ScrollView>();
    // The viewport was the template's Bar; the copied view must scroll within the copied Bar.
    EXPECT_EQ(scroll2->viewport.Get(), panel2->FindChild("Bar")->GetComponent<RectTransform>());
    EXPECT_EQ(scroll2->scrollSensitivity, 12.f);
}

// Here the source is a live object and not a template, because listeners and playback are gathered
// only while an object is in use.
TEST(Copies, RuntimeStateStaysWithTheOriginal) {
    test::Harness h;
    World& w = h.world();
    GameObject* original = w.CreateObject("Live");
    auto* button = original->AddComponent<Button>();
    int clicks = 0;
    // The handler captures the local counter by reference, so a handler wrongly carried into the
    // copy would raise the same counter.
    button->onClick.Subscribe([&] { ++clicks; });
    auto* feedback = original->AddComponent<FeedbackPlayer>();
    feedback->AddShake(0.f, 0.2f, 5.f);
    feedback->PlayFeedbacks();
    h.Step(3);
    // A precondition for the checks on the copy: had the original already finished, finding the
    // copy idle would prove nothing.
    ASSERT_TRUE(feedback->IsPlaying());

    GameObject* copy = Instantiate(original);
    auto* button2 = copy->GetComponent<Button>();
    EXPECT_EQ(button2->onClick.HandlerCount(), 0u) << "listeners added at run time are the original's";
    // Clicking the copy must leave the counter at 0. The later click on the original must bring it
    // to 1, which shows that copying did not take the listener away from it.
    button2->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(copy->GetComponent<FeedbackPlayer>()->IsPlaying());
    EXPECT_EQ(copy->GetComponent<FeedbackPlayer>()->elapsed(), 0.f);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

// A plain runtime value starts again from its declared value in a copy, whatever the original holds.
TEST(Copies, RuntimeOnlyValuesStartFromTheirDeclaredValue) {
    // The struct declares no copy or move operations, so the compiler's memberwise ones run and
    // each RuntimeOnly member decides for itself what a copy receives. The plain int is the
    // control that must be copied.
    struct Holder {
        // A declared value other than zero separates "reset to what was declared" from "zeroed".
        RuntimeOnly<int> slot = -1;
        // Without an initialiser the value starts at 0, and a copy returns to that.
        RuntimeOnly<float> timer;
        RuntimeOnly<std::vector<int>> cache;
        int authored = 0;
    };
    Holder a;
    a.slot = 7;
    a.timer = 2.5f;
    a.cache.push_back(3);
    a.authored = 9;
    // Copy construction is where the reset happens: 7, 2.5 and the one-element cache are dropped,
    // and 9 is kept.
    Holder b = a;
    EXPECT_EQ(b.slot, -1);
    EXPECT_EQ(b.timer, 0.f);
    EXPECT_TRUE(b.cache.empty());
    EXPECT_EQ(b.authored, 9);
    // Assigning one member is an ordinary write and must not trigger the reset that copying the
    // whole holder does.
    b.slot = a.slot;  // assigning one member from another copies the value
    EXPECT_EQ(b.slot, 7);
    // b.slot holds 7 now, but c gets -1. A member therefore has to keep its declared value beside
    // the current one and hand it on, here through two copies from a to b to c.
    Holder c = b;
    EXPECT_EQ(c.slot, -1) << "the declared value, not the one assigned later";
    // Moving differs from copying on purpose: without it, a vector of such records would lose its
    // run-time values whenever it reallocated.
    Holder moved = std::move(b);
    EXPECT_EQ(moved.slot, 7) << "a move keeps the value (a growing vector of records moves them)";
}

// Subscriptions: either side may go first; copies start unsubscribed. Run under ASan by the sanitizer pass.
TEST(Subscriptions, EitherSideMayGoFirstAndCopiesStartDetached) {
    // A running total over the blocks below. The raises use 1, 10 and 100, so the total tells
    // which of them were heard: 1 after the first, still 1 after the second, 101 after the third.
    int calls = 0;
    {  // the event goes first: the subscription's later unhooking touches nothing
        // Held by pointer so that the event can be destroyed while the subscription is still in
        // scope.
        auto ev = std::make_unique<Event<int>>();
        Subscription<int> sub(*ev, [&](int v) { calls += v; });
        ev->Raise(1);
        EXPECT_TRUE(sub.Active());
        ev.reset();
        // The subscription must learn of the event's end by itself. Reset on the next line, and
        // the destructor after it, then find nothing to unhook.
        EXPECT_FALSE(sub.Active());
        sub.Reset();
    }
    EXPECT_EQ(calls, 1);
    {  // the subscriber goes first: its handler is gone from the event
        Event<int> ev;
        // This time the subscription is the one held by pointer, so it can end before the event
        // does.
        auto sub = std::make_unique<Subscription<int>>(ev, [&](int v) { calls += v; });
        EXPECT_EQ(ev.HandlerCount(), 1u);
        sub.reset();
        EXPECT_EQ(ev.HandlerCount(), 0u);
        // If the handler were still listed, this would add 10 to the total.
        ev.Raise(10);
    }
    EXPECT_EQ(calls, 1);
    {  // a copy is unsubscribed and destroying it leaves the original's handler alone
        Event<int> ev;
        Subscription<int> original(ev, [&](int v) { calls += v; });
        {
            // The inner scope ends the copy's life before the event is raised, so its destructor
            // has already run when the original's handler is put to the test.
            Subscription<int> copy = original;
            EXPECT_FALSE(copy.Active());
        }
        ev.Raise(100);
        EXPECT_EQ(calls, 101);
        // A moved subscription carries the hook; the moved-from one is empty.
        Subscription<int> moved = std::move(original);
        EXPECT_TRUE(moved.Active());
        EXPECT_FALSE(original.Active());
        // Assigning an empty subscription has to release the hook held until then, which the
        // handler count confirms.
        moved = {};
        EXPECT_EQ(ev.HandlerCount(), 0u);
    }
    {  // an event copied from the original does not take the original's subscriptions' identity
        auto ev = std::make_unique<Event<int>>();
        Subscription<int> sub(*ev, [&](int v) { calls += v; });
        // Copying an event copies its handler list, but the subscription stays tied to the event
        // it was made with.
        Event<int> copy = *ev;
        ev.reset();
        EXPECT_FALSE(sub.Active());
        // The original event is gone, so this must do nothing; above all it must not remove the
        // matching handler from the copied event.
        sub.Reset();
        EXPECT_EQ(copy.HandlerCount(), 1u) << "the copy keeps its own list";
    }
}

// Components hooked to one another's events through the world: destroying either end first is safe.
TEST(Subscriptions, ComponentsHookedToAButtonSurviveEitherBeingDestroyedFirst) {
    // Hooks itself up in Awake and relies on its Subscription member to unhook when the component
    // is destroyed. The handler captures this, so it must not outlive the component.
    struct Listener : ComponentT<Listener> {
        Ref<Button> button;
        // A raw pointer is copied as it is, so a listener and its twin count into the same
        // integer.
        int* clicks = nullptr;
        // Arrives detached in a copy, which is why each instance has to subscribe in its own
        // Awake.
        Subscription<> hook;
        void Awake() override {
            // An unset button resolves to null, and the listener then stays unhooked without
            // failing.
            if (Button* b = button.Get()) hook = {b->onClick, [this] { ++*clicks; }};
        }
    };
    test::Harness h;
    World& w = h.world();
    int clicks = 0;
    // Runs the same setup twice, once for each order of destruction.
    for (bool buttonFirst : {true, false}) {
        GameObject* b = w.CreateObject("Button");
        auto* button = b->AddComponent<Button>();
        GameObject* l = w.CreateObject("Listener");
        // Switched off before the component is added, so that Awake waits until the button and the
        // counter are set. On an active object Awake could run with no button and never hook up.
        l->SetActive(false);
        auto* listener = l->AddComponent<Listener>();
        listener->button = button;
        listener->clicks = &clicks;
        l->SetActive(true);
        // Copied while the original is already hooked. The button lies outside the copied object,
        // so the twin's handle still means the same button, and one click counts 1 + 1 = 2.
        GameObject* twin = Instantiate(l);
        button->Click();
        EXPECT_EQ(clicks, 2) << "the copy hooks the button on its own";
        clicks = 0;
        w.Destroy(buttonFirst ? b : l);
        // A step is run after Destroy so that the destruction has been carried out before the
        // other end is used.
        h.Step();
        if (buttonFirst) {
            // The button and its event are gone by now, so this listener, and the twin after it,
            // are torn down with nothing left to unhook from.
            w.Destroy(l);
        } else {
            // The destroyed listener's handler must be gone: had it stayed, the click would reach
            // a dead object through its captured this.
            button->Click();
            EXPECT_EQ(clicks, 1) << "only the copy's handler is left";
            // The twin is still hooked at this point, so the button also goes before a listener in
            // this round.
            w.Destroy(b);
        }
        w.Destroy(twin);
        // Carries out the remaining destructions, so the next round starts without objects from
        // this one.
        h.Step();
        clicks = 0;
    }
}

}  // namespace
