// Scenes: the build list, activation order, asynchronous loading and the scene-loaded notification.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "harness/harness.hpp"

namespace {
using engine::ComponentT;
using engine::GameObject;
using engine::World;

// One log shared by every test here that uses Step. It outlives each world, so a test has to clear
// it before it acts, or it would also read what an earlier world's teardown wrote.
std::vector<std::string> g_events;

// Each callback reads the tag at the moment it runs, so the tag has to be set before Awake.
struct Step : ComponentT<Step> {
    std::string tag;
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

// The tag is assigned after AddComponent returns. Inside a builder that is early enough, because
// objects wake only once the builder has returned.
void Add(World& w, const std::string& tag, GameObject* parent = nullptr) {
    w.CreateObject(tag, parent)->AddComponent<Step>()->tag = tag;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // The position in the list is the build index: 0 is 00_Start and 1 is 01_Stage. Each
        // builder logs as its last act, so a wake that came too early would show up before its
        // "built" entry.
        w.SetBuildList({
            {"00_Start",
             [](World& wd) {
                 Add(wd, "menu");
                 g_events.push_back("built 00_Start");
             }},
            {"01_Stage",
             [](World& wd) {
                 Add(wd, "a");
                 // The parent is looked up while the scene is still being built, so Find has to
                 // see objects that have not woken yet.
                 Add(wd, "a1", wd.Find("a"));
                 Add(wd, "b");
                 g_events.push_back("built 01_Stage");
             }},
        });
        w.sceneLoaded.Subscribe([](engine::Scene& s, engine::LoadSceneMode) { g_events.push_back("loaded " + s.name()); });
    }
    test::Harness h;
    // Refers into h, so h must stay declared above it: members are initialised in declaration
    // order.
    World& w = h.world();
};

TEST_F(SceneTest, ActivationDestroysTheOldSceneThenCreatesTheNewOneThenNotifies) {
    h.LoadScene(0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"built 00_Start", "menu.Awake", "menu.OnEnable", "loaded 00_Start"}))
        << "the launch scene notifies too; objects wake after the builder has finished";
    EXPECT_EQ(w.activeScene().name(), "00_Start");
    EXPECT_EQ(w.activeScene().buildIndex(), 0);
    // A Ref tests false once its object is destroyed, which the check after the second load relies
    // on. A raw pointer could not tell.
    engine::Ref<GameObject> menu = h.Find("menu");
    g_events.clear();

    // Start does not belong to activation; it waits for the first frame.
    h.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"menu.Start"}));
    g_events.clear();

    h.LoadScene(1);
    EXPECT_FALSE(menu);
    // The old scene is fully torn down before the new builder runs. Each object then gets Awake
    // and OnEnable as a pair before the next one wakes, with a1 after its parent a and before the
    // root b.
    EXPECT_EQ(g_events, (std::vector<std::string>{"menu.OnDisable", "menu.OnDestroy", "built 01_Stage", "a.Awake",
                                                  "a.OnEnable", "a1.Awake", "a1.OnEnable", "b.Awake", "b.OnEnable",
                                                  "loaded 01_Stage"}));
    g_events.clear();
    h.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a1.Start", "b.Start"}));
}

TEST_F(SceneTest, LoadRequestedDuringAFrameActivatesAtTheStartOfTheNext) {
    h.LoadScene(0);
    struct Loader : ComponentT<Loader> {
        void Update() override {
            // The request leaves the running scene alone until the next frame, so this component
            // is still alive for the assignment that follows. The flag keeps it to one request.
            if (!asked) World::Current().LoadScene(1);
            asked = true;
        }
        bool asked = false;
    };
    h.Find("menu")->AddComponent<Loader>();
    h.Step();  // Loader's Start and Update: the request
    EXPECT_EQ(w.activeScene().name(), "00_Start");
    g_events.clear();
    h.Step();
    EXPECT_EQ(w.activeScene().name(), "01_Stage");
    // Fatal on purpose: back() on an empty vector would be undefined.
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events.back(), "b.Start") << "the new scene's first-frame steps follow in the activating frame";
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    h.LoadScene(0);
    auto op = w.LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Must be cleared before the next frame, or the load would be free to activate during the loop
    // below.
    op->allowSceneActivation = false;
    {
        // The inner scope ends the capture, so it covers just the refused second request.
        engine::log::Capture logs;
        EXPECT_EQ(w.LoadSceneAsync(0), nullptr) << "one pending load at a time";
        EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "already"));
    }
    EXPECT_TRUE(w.IsLoading());
    float last = op->progress();
    for (int i = 0; i < 10; ++i) {
        h.Step();
        EXPECT_GE(op->progress(), last);
        // The bound is the same float literal that the final check uses, so a held load may reach
        // 0.9 but not step past it.
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(w.activeScene().name(), "00_Start");

    op->allowSceneActivation = true;
    // One frame is enough once activation is allowed: progress goes from 0.9 to 1, the scene
    // changes and the world stops reporting a load.
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(w.activeScene().name(), "01_Stage");
    EXPECT_FALSE(w.IsLoading());
    EXPECT_NE(w.LoadSceneAsync(0), nullptr) << "a new load may start once the last is done";
}

TEST_F(SceneTest, RoutineOnAPersistentObjectAwaitsTheLoad) {
    h.LoadScene(0);
    struct Waiter : ComponentT<Waiter> {
        bool done = false;
        engine::Routine Load() {
            auto op = World::Current().LoadSceneAsync(1);
            // allowSceneActivation is left as it came, so the load activates by itself and the
            // routine then resumes.
            co_await op;
            done = true;
        }
    };
    GameObject* keeper = w.CreateObject("Keeper");
    // Without this the object would go down with 00_Start, taking the waiting routine with it and
    // leaving the waiter pointer dangling.
    w.DontDestroyOnLoad(keeper);
    auto* waiter = keeper->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Load());
    // Ten frames leave room to spare; the test fixes that the routine finishes, not in which
    // frame.
    h.Step(10);
    EXPECT_TRUE(waiter->done);
    EXPECT_EQ(w.activeScene().name(), "01_Stage");
}

TEST_F(SceneTest, BadIndexIsLoggedAndIgnored) {
    engine::log::Capture logs;
    h.LoadScene(0);
    // 7 lies past the two-entry list and -1 below it. Each logs one error, hence the count of 2,
    // and 00_Start stays active.
    h.LoadScene(7);
    EXPECT_EQ(w.LoadSceneAsync(-1), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "build index"), 2);
    EXPECT_EQ(w.activeScene().name(), "00_Start");
}

TEST_F(SceneTest, BuilderThatThrowsIsLoggedAndLeavesAnEmptyScene) {
    engine::log::Capture logs;
    w.onContentError = nullptr;  // as in the program, which logs and goes on
    // Replaces the fixture's list. The exception leaves the builder, and its text has to turn up
    // in the log.
    w.SetBuildList({{"00_Start", [](World&) { throw engine::ContentError("no operation named 'Nope'"); }}});
    h.LoadScene(0);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "Nope"));
    EXPECT_EQ(w.activeScene().name(), "00_Start");
    // The scene became active although its builder failed, so a frame must still be able to run on
    // it.
    h.Step();
}

TEST_F(SceneTest, DestroyedDuplicateUnhooksOnlyItsOwnHandler) {
    struct Listener : ComponentT<Listener> {
        engine::Subscription<engine::Scene&, engine::LoadSceneMode> sub;
        int* heard = nullptr;
        void Awake() override {
            // The handler captures this, so it must be unhooked no later than the component's end;
            // holding the subscription as a member ties the two together.
            sub = {World::Current().sceneLoaded, [this](engine::Scene&, engine::LoadSceneMode) { ++*heard; }};
        }
    };
    int first = 0, second = 0;
    GameObject* a = w.CreateObject("A");
    w.DontDestroyOnLoad(a);
    // The object is off while the component is added, so heard is set before Awake subscribes.
    a->SetActive(false);
    a->AddComponent<Listener>()->heard = &first;
    a->SetActive(true);
    GameObject* b = w.CreateObject("B");
    b->SetActive(false);
    b->AddComponent<Listener>()->heard = &second;
    b->SetActive(true);
    w.Destroy(b);
    // Destroy is deferred; this frame carries it out before the load raises the event. A, being
    // persistent, survives the load and hears it once.
    h.Step();
    h.LoadScene(0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace

namespace {

// A root that moves itself into the persistent scene while it wakes (as the run manager does) must not
// make the scene's next root miss its creation step.
struct MovesToPersistent : ComponentT<MovesToPersistent> {
    void Awake() override { World::Current().DontDestroyOnLoad(gameObject()); }
};

TEST(SceneActivation, RootThatBecomesPersistentWhileWakingDoesNotSkipTheNextRoot) {
    test::Harness h;
    World& w = h.world();
    g_events.clear();
    // Keeper leaves the scene's root list while the roots are being woken. A walk by index over
    // the live list would see Next slide from 1 to 0 and then go on at 1, past it.
    w.SetBuildList({{"00_Start", [](World& wd) {
                         wd.CreateObject("Keeper")->AddComponent<MovesToPersistent>();
                         Add(wd, "Next");
                     }}});
    h.LoadScene(0);
    // This test uses no fixture, so nothing subscribes to sceneLoaded and the log holds Next's two
    // entries alone.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Next.Awake", "Next.OnEnable"}));
}

}  // namespace
