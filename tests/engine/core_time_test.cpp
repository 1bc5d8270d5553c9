// Clocks, the fixed step and the order of one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "harness/harness.hpp"

namespace {
using engine::ComponentT;
using engine::Time;

struct FixedCounter : ComponentT<FixedCounter> {
    int fixed = 0;
    float dtSeen = 0;
    void FixedUpdate() override {
        ++fixed;
        // Read inside the step on purpose: here deltaTime is the fixed step's length, not the
        // frame's.
        dtSeen = Time::deltaTime();
    }
};

class TimeTest : public ::testing::Test {
protected:
    test::Harness h;
    // Bound to the harness's world, so it must stay declared after the harness: members are
    // initialised in the order they are declared.
    engine::World& w = h.world();
};

TEST(FixedStep, CountFollowsScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        float dt;
        int expectedSteps;
    };
    // Expected steps are the scaled time over 0.02 s. Sixty frames of 1/60 s at scale 0.5 make 0.5
    // s, so 25 steps; a 0.5 s frame counts as 0.1 s, so 5; three frames of 0.01 s make one step
    // and leave 0.01 s waiting.
    const Case cases[] = {
        {1.f, 60, 1.f / 60, 50},  // one second of 0.02 s steps
        {0.5f, 60, 1.f / 60, 25},
        {2.f, 60, 1.f / 60, 100},
        {0.f, 60, 1.f / 60, 0},
        {1.f, 1, 0.5f, 5},   // a long frame is clamped to 0.1 s
        {1.f, 3, 0.01f, 1},  // steps wait for a whole 0.02 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.frames) + " frames of " +
                     std::to_string(c.dt));
        // A new world for each row, so that time left over from one row cannot add a step to the
        // next.
        test::Harness fresh;
        fresh.world().clock().timeScale = c.timeScale;
        auto* counter = fresh.world().CreateObject("C")->AddComponent<FixedCounter>();
        fresh.Step(1, 0.f);  // first-frame step only
        fresh.Step(c.frames, c.dt);
        EXPECT_EQ(counter->fixed, c.expectedSteps);
        // Without a step dtSeen keeps its initial 0 and would fail the check. The scale changes
        // how many steps run, not how long each one is.
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->dtSeen, 0.02f) << "deltaTime inside a fixed step";
        }
    }
}

TEST_F(TimeTest, ScaledAndUnscaledClocks) {
    struct Probe : ComponentT<Probe> {
        // Starts at -1, a value no frame gives, so a probe that never ran cannot pass.
        float dt = -1, udt = -1;
        void Update() override {
            dt = Time::deltaTime();
            udt = Time::unscaledDeltaTime();
        }
    };
    auto* p = w.CreateObject("P")->AddComponent<Probe>();
    Time::SetTimeScale(0.5f);
    // Each frame adds 0.05 s of scaled time and 0.25 s of unscaled time, so four frames give 0.2 s
    // and 1 s. The clamp touches the scaled clock alone.
    h.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(p->dt, 0.05f) << "0.25 s clamped to 0.1 s, times 0.5";
    EXPECT_FLOAT_EQ(p->udt, 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.0) << "the harness's wall clock follows its frames";
    EXPECT_EQ(Time::frameCount(), 4u);

    Time::SetTimeScale(-2.f);
    EXPECT_EQ(Time::timeScale(), 0.f) << "a negative scale is taken as 0";
    h.Step(1, 0.1f);
    EXPECT_FLOAT_EQ(p->dt, 0.f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);

    h.AdvanceWallClock(30);
    // 1.0 s from the first four frames, 0.1 s from the fifth and the 30 s just added.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 31.1, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.1f) << "the wall clock alone moved";

    Time::SetTargetFrameRate(120);
    EXPECT_EQ(Time::targetFrameRate(), 120);
}

// Modules and components append to this one list, which is what lets a test compare their order
// with each other. It outlives each test, so a test clears it before the frame it checks.
std::vector<std::string> g_order;

struct OrderModule : engine::EngineModule {
    void PlatformEvents() override { g_order.push_back("platform"); }
    void PhysicsStep(float) override { g_order.push_back("physics"); }
    void DispatchTriggers() override { g_order.push_back("triggers"); }
    void UpdateTweens() override { g_order.push_back("tweens"); }
    void UpdateAnimators() override { g_order.push_back("animators"); }
    void CameraFollow() override { g_order.push_back("camera"); }
    void Render() override { g_order.push_back("render"); }
};

struct OrderComponent : ComponentT<OrderComponent> {
    bool destroyNext = false;
    void Start() override { g_order.push_back("Start"); }
    void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
    void Update() override { g_order.push_back("Update"); }
    void OnDestroy() override { g_order.push_back("destroy"); }
    void Ping() { g_order.push_back("invoke"); }
    // Makes Ping reachable by name, which Invoke relies on.
    static void DeclareOperations(engine::Operations<OrderComponent>& ops) { ops.Add<&OrderComponent::Ping>("Ping"); }
    // Never finishes by itself: each pass logs once among the updates and once at the end of the
    // same frame. Waiting first means that starting it logs nothing.
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            g_order.push_back("routine");
            co_await engine::EndOfFrame();
            g_order.push_back("end of frame");
        }
    }
};

TEST_F(TimeTest, OneFrameRunsItsStepsInOrder) {
    g_order.clear();  // other tests in this process leave their frames (and their teardown's destroys) behind
    w.AddModule(std::make_unique<OrderModule>());
    auto* c = w.CreateObject("C")->AddComponent<OrderComponent>();
    c->StartRoutine(c->Tick());
    c->Invoke("Ping", 0.f);
    // The delay is shorter than the 0.02 s frame, so the destruction falls due within it, and the
    // zero-delay Ping above still runs first.
    w.Destroy(c->gameObject(), 0.01f);
    h.Step(1, 0.02f);
    // One 0.02 s frame holds exactly one fixed step. There is no "end of frame" entry because the
    // object is destroyed before rendering, and its routine goes with it.
    EXPECT_EQ(g_order, (std::vector<std::string>{"platform", "Start", "FixedUpdate", "physics", "triggers", "Update",
                                                 "routine", "invoke", "tweens", "animators", "camera", "destroy",
                                                 "render"}));
    g_order.clear();
    h.Step(1, 0.02f);
    // The component is gone, so only the module's entries remain.
    EXPECT_EQ(g_order, (std::vector<std::string>{"platform", "physics", "triggers", "tweens", "animators", "camera",
                                                 "render"}))
        << "the physics step runs without any fixed-step component";
}

TEST_F(TimeTest, EndOfFrameWaitsRunAfterRender) {
    w.AddModule(std::make_unique<OrderModule>());
    auto* c = w.CreateObject("C")->AddComponent<OrderComponent>();
    c->StartRoutine(c->Tick());
    // Gets Start out of the way, so the list checked below shows an ordinary later frame.
    h.Step(1, 0.f);
    g_order.clear();
    // A frame of no length owes no fixed step, so FixedUpdate, physics and triggers are all absent
    // from the expected list.
    h.Step(1, 0.f);
    EXPECT_EQ(g_order, (std::vector<std::string>{"platform", "Update", "routine", "tweens", "animators", "camera",
                                                 "render", "end of frame"}));
}

// A module may be added during a step (the game adds its data to a bare world on the first ask, which
// can come from a trigger): the walk over the modules survives the list growing and the new ones join
// the frame at once, from the step that added them.
struct AddingModule : engine::EngineModule {
    engine::World* world = nullptr;
    bool added = false;
    void DispatchTriggers() override {
        // Adds the modules once only; otherwise every later trigger step would add eight more.
        if (added) return;
        added = true;
        for (int i = 0; i < 8; ++i) world->AddModule(std::make_unique<OrderModule>());
    }
};

TEST_F(TimeTest, AModuleAddedDuringAStepJoinsTheFrameFromThatStep) {
    g_order.clear();
    auto* adding = w.AddModule(std::make_unique<AddingModule>());
    // Must be set before the first step, because DispatchTriggers uses the pointer unchecked.
    adding->world = &w;
    h.Step(1, 0.02f);
    auto count = [](const char* step) { return std::count(g_order.begin(), g_order.end(), step); };
    // These two steps had already passed when the modules were added, so they are not run late for
    // them.
    EXPECT_EQ(count("platform"), 0);
    EXPECT_EQ(count("physics"), 0);
    // Triggers count as well: the walk that was under way when the eight joined goes on to reach
    // them.
    for (const char* step : {"triggers", "tweens", "animators", "camera", "render"}) EXPECT_EQ(count(step), 8) << step;
    g_order.clear();
    h.Step(1, 0.02f);
    // From the second frame on they take part in the early steps too, and a count of exactly eight
    // shows that none was added or called twice.
    for (const char* step : {"platform", "physics", "triggers", "render"}) EXPECT_EQ(count(step), 8) << step;
}

}  // namespace
