// Lifecycle steps: their order, the activation rules for copies, and first-frame timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "harness/harness.hpp"

namespace {
using engine::Component;
using engine::ComponentT;
using engine::GameObject;

// Two small components append a line to this shared record for the steps they receive, and each
// test compares the whole record with the exact sequence it expects. The harness owns the world
// and advances it frame by frame, so a test alternates between changing objects, stepping, and
// reading the record. Tests clear the record between phases, which makes an unexpected extra step
// fail a comparison just as a missing one does. Recorders usually sit on a template first, because
// a template stays silent and its copy then wakes as a unit.
std::vector<std::string> g_steps;

// Writes "<tag>.<Step>" for every step it receives.
class Recorder : public ComponentT<Recorder> {
public:
    // Copied along with the other fields, so a template tagged "a" yields copies that write
    // "a.Awake".
    std::string tag = "r";
    int setBeforeActivation = 0;
    // Starts at -1 so that an Awake that never ran can be told from one that saw the default 0.
    int seenInAwake = -1;
    void Awake() override {
        seenInAwake = setBeforeActivation;
        Log("Awake");
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Log(const char* step) { g_steps.push_back(tag + "." + step); }
};

// Only Update, so the frame's fixed steps do not clutter the record.
class Updater : public ComponentT<Updater> {
public:
    void Start() override { g_steps.push_back("u.Start"); }
    void Update() override { g_steps.push_back("u.Update"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_steps.clear(); }
    test::Harness h;
    // Bound from h, so h must stay declared before it: members are initialised in declaration
    // order.
    engine::World& w = h.world();

    // The active flag is set last, on the template itself, and a copy takes it over: with false,
    // Instantiate returns an object that has not woken yet.
    GameObject* TemplateWith(const std::string& tag, bool active = true) {
        GameObject* t = w.CreateTemplate("Thing");
        t->AddComponent<Recorder>()->tag = tag;
        t->SetActive(active);
        return t;
    }
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossFrames) {
    GameObject* t = TemplateWith("a");
    GameObject* copy = w.Instantiate(t);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_steps.clear();

    h.Step(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update"}));
    g_steps.clear();

    w.Destroy(copy);
    EXPECT_TRUE(g_steps.empty()) << "destroy is deferred to the end of the frame";
    // This frame is long enough for a fixed step, so a missing FixedUpdate and Update in the
    // record come from the pending destruction and not from a short frame.
    h.Step(1, 0.02f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
        << "an object destroyed between frames takes no further steps";
}

TEST_F(LifecycleTest, ObjectDestroyedDuringTheFrameSkipsItsLaterSteps) {
    struct Killer : ComponentT<Killer> {
        engine::Ref<GameObject> victim;
        void Update() override { engine::Destroy(victim.Get()); }
    };
    // Created before the victim so that its Update comes first in the frame.
    auto* killer = w.CreateObject("Killer")->AddComponent<Killer>();
    GameObject* victim = w.Instantiate(TemplateWith("v"));  // its Update runs after the killer's
    // The killer's handle is still empty here, so nothing is destroyed. The frame gets the
    // victim's Start out of the way, and 0.005 s twice stays below one 0.02 s fixed step.
    h.Step(1, 0.005f);
    g_steps.clear();
    killer->victim = victim;
    h.Step(1, 0.005f);  // no fixed step
    EXPECT_EQ(g_steps, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, FirstFrameRunsAtTimeScaleZeroBeforeAnyUpdate) {
    w.clock().timeScale = 0.f;
    GameObject* go = w.CreateObject("U");
    go->AddComponent<Updater>();
    EXPECT_TRUE(g_steps.empty()) << "first frame waits for the next frame";
    h.Step();
    // The first frame gives Start and Update and the second gives Update alone, which shows that
    // Start is not held back by the stopped clock.
    h.Step();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"u.Start", "u.Update", "u.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : ComponentT<Spawner> {
        bool done = false;
        void Update() override {
            // Without this guard a further Updater would be added on each frame and the record
            // would grow.
            if (done) return;
            done = true;
            gameObject()->AddComponent<Updater>();
            // Written after AddComponent returns: if adding ran Start synchronously, "u.Start"
            // would stand before "spawned".
            g_steps.push_back("spawned");
        }
    };
    w.CreateObject("S")->AddComponent<Spawner>();
    h.Step();  // Spawner.Start; Update adds the Updater
    h.Step();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"spawned", "u.Start", "u.Update"}));
}

TEST_F(LifecycleTest, InactiveCopyWakesAtFirstActivationAndKeepsFieldsSetMeanwhile) {
    GameObject* copy = w.Instantiate(TemplateWith("a", /*active=*/false));
    EXPECT_TRUE(g_steps.empty()) << "an inactive copy is not created yet";
    auto* r = copy->GetComponent<Recorder>();
    // Written after the copy exists but before its Awake, so both the value seen in Awake and the
    // value left afterwards can be checked.
    r->setBeforeActivation = 7;
    h.Step(3);
    EXPECT_TRUE(g_steps.empty());

    copy->SetActive(true);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "synchronous";
    EXPECT_EQ(r->seenInAwake, 7);
    EXPECT_EQ(r->setBeforeActivation, 7);
}

TEST_F(LifecycleTest, ActivationRules) {
    GameObject* go = w.Instantiate(TemplateWith("a"));
    // Lets Start and the first Update pass, so that a repeated Start after switching on again
    // would show up below.
    h.Step();
    g_steps.clear();

    go->SetActive(true);
    EXPECT_TRUE(g_steps.empty()) << "switching on an active object does nothing";

    go->SetActive(false);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), nullptr) << "gone from lookups of active objects";
    g_steps.clear();
    h.Step(1, 0.02f);
    EXPECT_TRUE(g_steps.empty()) << "no steps while off";

    go->SetActive(true);
    h.Step(1, 0.02f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.OnEnable", "a.FixedUpdate", "a.Update"}))
        << "creation and first frame run only once";
}

TEST_F(LifecycleTest, HierarchyWakesParentFirstAndSwitchesOffDownTheSubtree) {
    GameObject* t = TemplateWith("parent");
    // A child created under a template belongs to the template, so it writes no steps either; the
    // record is still empty when the copy is made.
    GameObject* child = w.CreateObject("Child", t);
    child->AddComponent<Recorder>()->tag = "child";
    GameObject* sleeper = w.CreateObject("Sleeper", t);
    sleeper->AddComponent<Recorder>()->tag = "sleeper";
    sleeper->SetActive(false);

    GameObject* copy = w.Instantiate(t);
    // Each object finishes Awake and OnEnable before the next one begins, and the sleeper writes
    // nothing.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
    GameObject* sleeperCopy = copy->FindChild("Sleeper");
    ASSERT_NE(sleeperCopy, nullptr);
    EXPECT_FALSE(sleeperCopy->activeSelf()) << "inactive children stay inactive";
    g_steps.clear();

    copy->SetActive(false);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
    // Switching off the parent leaves the child's own flag alone; only its effective state
    // changes, so the two queries differ.
    EXPECT_TRUE(copy->FindChild("Child")->activeSelf());
    EXPECT_FALSE(copy->FindChild("Child")->activeInHierarchy());
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsStepsOnly) {
    GameObject* go = w.Instantiate(TemplateWith("a"));
    h.Step();
    auto* r = go->GetComponent<Recorder>();
    g_steps.clear();
    // Switches off the component, not its object: OnDisable arrives at once while the object
    // remains active in the hierarchy.
    r->SetEnabled(false);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
    EXPECT_TRUE(go->activeInHierarchy());
    g_steps.clear();
    r->SetEnabled(true);
    h.Step(1, 0.02f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.OnEnable", "a.FixedUpdate", "a.Update"}));
}

TEST_F(LifecycleTest, SwitchingOffInsideCreationStopsTheRestOfTheWake) {
    struct SelfOff : ComponentT<SelfOff> {
        void Awake() override { gameObject()->SetActive(false); }
    };
    GameObject* t = w.CreateTemplate("T");
    // Must be added before the Recorder: components wake in the order they were added, so its
    // Awake switches the object off before the Recorder's turn.
    t->AddComponent<SelfOff>();
    t->AddComponent<Recorder>()->tag = "later";
    GameObject* copy = w.Instantiate(t);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_TRUE(g_steps.empty()) << "a component of an object switched off is not created";
    // SelfOff's Awake already ran and is not repeated; otherwise it would switch the object off
    // again and the Recorder would still not wake.
    copy->SetActive(true);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"later.Awake", "later.OnEnable"}));
}

TEST_F(LifecycleTest, TemplatesNeverRun) {
    GameObject* t = TemplateWith("t");
    // On an ordinary object this pair would write OnDisable and OnEnable; on a template it must
    // leave the record empty.
    t->SetActive(false);
    t->SetActive(true);
    h.Step(3);
    EXPECT_TRUE(g_steps.empty());
    EXPECT_TRUE(t->IsTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
}

}  // namespace
