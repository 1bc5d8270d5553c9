// Animators: states, parameters, transitions, events, exit hooks, clocks, switching off and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "harness/harness.hpp"

namespace {
using namespace engine;

// One sixteenth of a second, so 4 steps make 0.25 s and 16 make exactly 1 s; the step counts in
// the tests rely on this.
constexpr float kDt = 0.0625f;  // exact in binary and below the clock's long-frame clamp

// Logs the operations that clip events and exit hooks call by name, so a test can compare both
// which calls came and their order.
struct Recorder : ComponentT<Recorder> {
    std::vector<std::string> calls;
    void Mark(std::string what) { calls.push_back(what); }
    void TurnOff() {
        calls.push_back("off");
        gameObject()->SetActive(false);
    }
    static void DeclareOperations(engine::Operations<Recorder>& ops) {
        ops.Add<&Recorder::Mark>("Mark");
        ops.Add<&Recorder::TurnOff>("TurnOff");
    }
};

// The card's hook: leaving the flip state squares the card up again.
struct SquareUp : StateMachineBehaviour {
    void OnStateExit(Animator& a) override { a.transform().SetLocalRotation({}); }
};

// Idle, added first, is the starting state. The flip bool leads to Flip, OnHit leads to Hit from
// any state, and both return to Idle when their clips end. Off has no transition in or out of its
// own, so tests enter it with Play.
std::shared_ptr<AnimatorController> MakeController() {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.f, true);
    idle->PositionKeys("Front", {{0.f, Vec3{0, 0, 0}}, {1.f, Vec3{0, 2, 0}}}).Event(0.5f, "Mark", {std::string("idle")});
    auto flip = std::make_shared<AnimationClip>("Flip", 0.5f, false);
    flip->RotationKeys("", {{0.f, 90.f}, {0.5f, 45.f}})
        .ActiveKeys("Front", {{0.f, false}, {0.25f, true}})
        .Event(0.25f, "Mark", {std::string("flip")});
    auto hit = std::make_shared<AnimationClip>("Hit", 0.25f, false);
    auto off = std::make_shared<AnimationClip>("Off", 1.f, false);
    // The two events sit at 0.2 s and 0.25 s so that a single step, from 0.1875 to 0.25, passes
    // both.
    off->Event(0.2f, "TurnOff").Event(0.25f, "Mark", {std::string("after off")});

    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("OnHit");
    c->AddBool("flip");
    c->AddFloat("mult", 1.f);
    int sIdle = c->AddState("Idle", idle);
    int sFlip = c->AddState("Flip", flip);
    int sHit = c->AddState("Hit", hit);
    c->AddState("Off", off);
    // Only Idle's speed follows mult, which is why the clock test plays Idle.
    c->SetSpeedParameter(sIdle, "mult");
    c->AddBehaviour(sFlip, std::make_shared<SquareUp>());
    // Leaving Flip therefore has two visible effects: the rotation is reset and Mark is called
    // without an argument, logged as an empty string.
    c->AddExitOperation(sFlip, "Mark");
    c->AddTransition(sIdle, sFlip).When("flip");
    c->AddTransition(sFlip, sIdle).ExitTime(1.f);
    c->AddAnyStateTransition(sHit).When("OnHit");
    c->AddTransition(sHit, sIdle).ExitTime(1.f);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys = h.world().AddModule(std::make_unique<AnimationSystem>());
        card = h.world().CreateObject("Card");
        front = h.world().CreateObject("Front", card);
        rec = card->AddComponent<Recorder>();
        anim = card->AddComponent<Animator>();
        // The controller comes after the Recorder, because SetController throws if no component
        // declares the operations its events name.
        anim->SetController(MakeController());
    }
    // The time scale is global and would otherwise carry over into the next test.
    void TearDown() override { Time::SetTimeScale(1.f); }
    test::Harness h;
    AnimationSystem* sys = nullptr;
    GameObject* card = nullptr;
    GameObject* front = nullptr;
    Recorder* rec = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndSamplesChildTracks) {
    EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
    // 4 steps are 0.25 s of a 1 s clip, so Front stands a quarter of the way from 0 to 2.
    h.Step(4, kDt);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(front->transform().localPosition().y, 0.5f);
    h.Step(12, kDt);  // one full loop: the event fired once and the pose wrapped to the start
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);
    EXPECT_FLOAT_EQ(front->transform().localPosition().y, 0.f);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"idle"}));
}

TEST_F(AnimatorTest, PlayingThePlayingStateDoesNotRestartIt) {
    anim->Play("Flip");
    h.Step(4, kDt);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    // Without a start time, Play on the current state leaves its clock alone: still 0.25 s of 0.5
    // s.
    anim->Play("Flip");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    h.Step(2, kDt);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.75f);
    anim->Play("Flip", 0.f);  // an explicit restart
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
    EXPECT_TRUE(anim->IsInState("Flip"));
}

// A repeated hit flash: the state plays again from its start, its exit hooks run and its events fire again.
TEST_F(AnimatorTest, RestartPlaysTheCurrentStateAgainWithItsEvents) {
    anim->Play("Flip");
    // 5 steps reach 0.3125 s, just past the event at 0.25 s.
    h.Step(5, kDt);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"flip"}));
    anim->Restart();
    EXPECT_TRUE(anim->IsInState("Flip"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
    h.Step(5, kDt);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"flip", "", "flip"})) << "exit operation, then the event again";

    engine::log::Capture log;
    // An animator without a controller has no state to restart, so it only warns.
    Animator* bare = h.world().CreateObject("Bare")->AddComponent<Animator>();
    bare->Restart();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "restart"));
}

TEST_F(AnimatorTest, TransitionsOnParametersAndAtClipEndWithExitHooks) {
    // A tilt of 30 that the exit hook must replace with 0, not bring back.
    card->transform().SetLocalRotation({30.f});
    anim->SetBool("flip", true);
    h.Step(1, kDt);  // Idle advances, then the bool takes it to Flip (sampled at its start)
    EXPECT_TRUE(anim->IsInState("Flip"));
    EXPECT_FLOAT_EQ(card->transform().localRotation().z, 90.f);
    EXPECT_FALSE(front->activeSelf());
    // Cleared now, or Idle would go straight back to Flip once the clip ends.
    anim->SetBool("flip", false);
    h.Step(4, kDt);
    EXPECT_TRUE(front->activeSelf());
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"flip"}));
    h.Step(4, kDt);  // the clip ends: exit time takes it back to Idle, running the exit hooks
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(card->transform().localRotation().z, 0.f);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"flip", ""}));  // the exit operation, no argument

    int exits = 0;
    anim->OnStateExit("Hit", [&](Animator&) { ++exits; });
    anim->SetTrigger("OnHit");
    // The first step enters Hit and the second advances it to 0.0625 s of its 0.25 s.
    h.Step(2, kDt);
    EXPECT_TRUE(anim->IsInState("Hit"));
    // Three of these finish Hit; the other three would show a second hit if the trigger were still
    // set.
    h.Step(6, kDt);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(exits, 1);  // the trigger was used up: no second hit
}

TEST_F(AnimatorTest, EventThatSwitchesItsObjectOffStopsThePass) {
    anim->Play("Off");
    h.Step(4, kDt);  // the last step passes both events
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"off"}));
    EXPECT_FALSE(card->activeSelf());
    // A switched-off object's animator leaves the system's count at once, even from inside its own
    // event.
    EXPECT_EQ(sys->animatorCount(), 0u);
    h.Step(8, kDt);
    card->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

// Disabling the component only pauses it, unlike switching the object off, which resets it.
TEST_F(AnimatorTest, TriggerAndStateSurviveSwitchingTheComponentOff) {
    anim->Play("Flip");
    h.Step(2, kDt);
    anim->SetEnabled(false);
    anim->SetTrigger("OnHit");
    // A full second, twice Flip's length, so a clock that still ran would have left the state.
    h.Step(16, kDt);
    EXPECT_TRUE(anim->IsInState("Flip"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);  // paused, not reset
    anim->SetEnabled(true);
    // The trigger set while disabled is acted on now; Hit lasts four steps, so two cannot run past
    // it.
    h.Step(2, kDt);
    EXPECT_TRUE(anim->IsInState("Hit"));
}

TEST_F(AnimatorTest, ReactivatingTheObjectRestartsFromTheDefaultState) {
    anim->Play("Flip");
    anim->SetFloat("mult", 3.f);
    anim->SetTrigger("OnHit");
    card->SetActive(false);
    card->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
    // Back to the default given to AddFloat, not the 3 set above.
    EXPECT_FLOAT_EQ(anim->GetFloat("mult"), 1.f);
    h.Step(2, kDt);
    EXPECT_TRUE(anim->IsInState("Idle"));  // the pending trigger went with the reset
}

TEST_F(AnimatorTest, UpdateModeAndSpeedsSetTheClock) {
    struct Case { AnimatorUpdateMode mode; float timeScale; float mult; float speed; float expected; };
    // Each case runs 8 steps, 0.5 s, of the 1 s Idle clip. Time scale, mult and speed multiply:
    // 0.5 s at mult 2 gives 1.0, at speed 0.5 gives 0.25. With time scale 0 only the unscaled
    // clock moves.
    for (Case c : {Case{AnimatorUpdateMode::Normal, 0.f, 1.f, 1.f, 0.f},
                   Case{AnimatorUpdateMode::UnscaledTime, 0.f, 1.f, 1.f, 0.5f},
                   Case{AnimatorUpdateMode::Normal, 0.5f, 1.f, 1.f, 0.25f},
                   Case{AnimatorUpdateMode::Normal, 1.f, 2.f, 1.f, 1.f},
                   Case{AnimatorUpdateMode::Normal, 1.f, 1.f, 0.5f, 0.25f}}) {
        SCOPED_TRACE(c.expected);
        // The explicit 0 is needed: Idle is already playing, and a plain Play would keep the
        // previous case's time.
        anim->Play("Idle", 0.f);
        anim->updateMode = c.mode;
        anim->speed = c.speed;
        anim->SetFloat("mult", c.mult);
        Time::SetTimeScale(c.timeScale);
        h.Step(8, kDt);
        EXPECT_FLOAT_EQ(anim->normalizedTime(), c.expected);
    }
}

TEST_F(AnimatorTest, UnknownNamesFailWhenTheContentIsBuilt) {
    GameObject* bare = h.world().CreateObject("Bare");
    auto* a = bare->AddComponent<Animator>();
    EXPECT_THROW(a->SetController(MakeController()), ContentError);  // no component declares "Mark"
    AnimatorController c;
    c.AddState("A", std::make_shared<AnimationClip>("A", 1.f, true));
    EXPECT_THROW(c.AddTransition(0, 0).When("nope"), ContentError);
    EXPECT_THROW(c.SetSpeedParameter(0, "nope"), ContentError);
    EXPECT_THROW(anim->OnStateExit("Nope", [](Animator&) {}), ContentError);

    log::Capture capture;
    // Names looked up during play are treated more mildly: a warning is logged and the state stays
    // as it was.
    anim->Play("Nope");
    anim->SetTrigger("Nope");
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Nope"));
}

TEST_F(AnimatorTest, CopiesShareTheControllerButNotTheirState) {
    GameObject* tpl = h.world().CreateTemplate("Chest");
    h.world().CreateObject("Front", tpl);
    tpl->AddComponent<Recorder>();
    tpl->AddComponent<Animator>()->SetController(anim->controller());
    GameObject* a = h.world().Instantiate(tpl);
    GameObject* b = h.world().Instantiate(tpl);
    a->GetComponent<Animator>()->Play("Flip");
    // Exactly 0.25 s, enough for Flip's event in a but short of Idle's at 0.5 s in b, so b's log
    // must stay empty.
    h.Step(4, kDt);
    EXPECT_TRUE(a->GetComponent<Animator>()->IsInState("Flip"));
    EXPECT_TRUE(b->GetComponent<Animator>()->IsInState("Idle"));
    EXPECT_EQ(a->GetComponent<Animator>()->controller(), b->GetComponent<Animator>()->controller());
    // The copy's events reach the copy's own components.
    EXPECT_EQ(a->GetComponent<Recorder>()->calls, (std::vector<std::string>{"flip"}));
    EXPECT_TRUE(b->GetComponent<Recorder>()->calls.empty());
    EXPECT_TRUE(tpl->GetComponent<Recorder>()->calls.empty());
}

}  // namespace
