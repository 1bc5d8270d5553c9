// Destroy and weak handles, instantiate, single instances, lookups and layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "harness/harness.hpp"

namespace {
using engine::ComponentT;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// Counts the OnDestroy calls of Health components, which lets tests tell an object that already
// reads as gone from one whose destruction steps have run. The tests build small object trees in
// the harness's world, act on them, and check handles, lookups and copies before and after
// stepping a frame. Destruction has two phases throughout: handles and lookups drop the object at
// once, and the count rises when a frame is stepped. The other components exist to give lookups
// something to match, copies some handles to redirect, and scene loads some single instances to
// keep or replace. The counter is global, so the fixture resets it before each test.
int g_destroyed = 0;

struct Health : ComponentT<Health> {
    // The default of 10 differs from the 3 set on a template later, so a copy that was merely
    // default-constructed would be noticed.
    int hp = 10;
    void OnDestroy() override { ++g_destroyed; }
};

// Has no component base, so finding it through the world proves that lookups match any class a
// component can be cast to.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void Hit() = 0;
};
struct Enemy : ComponentT<Enemy>, IDamageable {
    int hits = 0;
    void Hit() override { ++hits; }
};
// The second argument names the base component, so this is an Enemy and, through it, an
// IDamageable.
struct RangedEnemy : ComponentT<RangedEnemy, Enemy> {};

// Holds handles into its own tree and out of it.
struct Linker : ComponentT<Linker> {
    Ref<GameObject> child;
    Ref<Health> childHealth;
    // Handles inside a container must be redirected on copying just like single ones.
    std::vector<Ref<GameObject>> list;
    Ref<GameObject> outside;
};

class ObjectsTest : public ::testing::Test {
protected:
    // The static single-instance handles are not reset here; the test that uses them does that
    // itself.
    void SetUp() override { g_destroyed = 0; }
    test::Harness h;
    engine::World& w = h.world();
};

TEST_F(ObjectsTest, DestroyedObjectReadsAsGoneAtOnceThroughEveryHandle) {
    GameObject* go = w.CreateObject("A");
    auto* health = go->AddComponent<Health>();
    GameObject* child = w.CreateObject("Child", go);
    Ref<GameObject> r1 = go, r2 = go;
    Ref<Health> rc = health;
    Ref<GameObject> rchild = child;

    w.Destroy(go);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_FALSE(rc) << "components of a destroyed object are gone too";
    EXPECT_FALSE(rchild) << "and its subtree";
    EXPECT_EQ(r1.Get(), nullptr);
    EXPECT_EQ(w.Find("A"), nullptr);
    EXPECT_EQ(g_destroyed, 0) << "destruction steps wait for the end of the frame";

    // Taken after Destroy but before the frame ends, so it still includes the doomed parent and
    // child; the step must lower it by exactly 2.
    size_t before = w.objectCount();
    h.Step();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(w.objectCount(), before - 2);

    // The slots are reused by new objects; old handles must not resolve to them.
    for (int i = 0; i < 4; ++i) w.CreateObject("New")->AddComponent<Health>();
    // A handle that remembered just a slot would now point at one of the new objects.
    EXPECT_FALSE(r1);
    EXPECT_FALSE(rc);
}

TEST_F(ObjectsTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = w.CreateObject("A");
    auto* health = go->AddComponent<Health>();
    Ref<Health> rc = health;
    w.Destroy(health);
    EXPECT_FALSE(rc);
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    h.Step();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_TRUE(go->Alive());
    // The component leaves the object's list altogether and is not merely skipped by lookups.
    EXPECT_TRUE(go->components().empty());
}

TEST_F(ObjectsTest, DelayedDestroyWaitsOnGameTimeAndIsHarmlessOnAnObjectAlreadyGone) {
    GameObject* a = w.CreateObject("A");
    a->AddComponent<Health>();
    GameObject* b = w.CreateObject("B");
    b->AddComponent<Health>();
    w.Destroy(a, 0.5f);
    w.Destroy(b, 0.5f);
    // The delayed request for b stays pending after this. When its time comes it must find nothing
    // to do, which is why the count later ends at 2 and not 3.
    w.Destroy(b);  // gone before its delay ends
    h.Step();
    EXPECT_EQ(g_destroyed, 1);

    w.clock().timeScale = 0.f;
    // Twice the delay in frame time, but at scale 0 no game time passes, so a keeps waiting.
    h.StepSeconds(1.f);
    EXPECT_TRUE(a->Alive()) << "scaled time stands still at time scale 0";

    w.clock().timeScale = 1.f;
    // Together with the single earlier frame this stays short of the 0.5 s delay; the next 0.2 s
    // carries game time past it.
    h.StepSeconds(0.4f);
    EXPECT_TRUE(a->Alive());
    h.StepSeconds(0.2f);
    EXPECT_EQ(g_destroyed, 2);
    Ref<GameObject> gone;
    w.Destroy(gone.Get(), 1.f);  // null: nothing happens
    // Runs beyond the 1 s delay given with the null target, so a late effect of that call would
    // change the count.
    h.StepSeconds(1.2f);
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ObjectsTest, ComponentDestroyQueuedBeforeItsSceneUnloads) {
    // A component queued for destruction whose object goes with the scene before the queue is flushed.
    w.SetBuildList({{"00_Start", [](engine::World& wd) { wd.CreateObject("Keeper")->AddComponent<Health>(); }},
                    {"01_Stage", nullptr}});
    h.LoadScene(0);
    auto* health = h.Find("Keeper")->GetComponent<Health>();
    // No frame is stepped between this and the next load, so the component is still queued when
    // its scene goes away.
    w.Destroy(health);
    h.LoadScene(1);
    h.Step();
    // Exactly 1: the component may be reached through the queue and through its unloading object,
    // but its OnDestroy must run once.
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ObjectsTest, InstantiateCopiesTheTreeAndRedirectsHandlesInsideIt) {
    GameObject* outside = w.CreateObject("Outside");
    GameObject* t = w.CreateTemplate("Bat");
    t->SetTag("Enemy");
    t->SetLayer(w.AddLayer("Enemy"));
    t->transform().SetLocalPosition({1, 2, 3});
    GameObject* wing = w.CreateObject("Wing", t);
    auto* wingHealth = wing->AddComponent<Health>();
    wingHealth->hp = 3;
    GameObject* hidden = w.CreateObject("Hidden", t);
    // Switched off so the copy can show that an inactive child is copied, keeps its flag, and is
    // still a valid target for redirected handles.
    hidden->SetActive(false);
    auto* link = t->AddComponent<Linker>();
    link->child = wing;
    link->childHealth = wingHealth;
    link->list = {wing, hidden};
    // Points outside the copied tree and therefore has no counterpart to be redirected to.
    link->outside = outside;

    GameObject* copy = w.Instantiate(t);
    EXPECT_EQ(copy->name(), "Bat(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), w.NameToLayer("Enemy"));
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3})) << "the template's own position";
    GameObject* wingCopy = copy->FindChild("Wing");
    ASSERT_NE(wingCopy, nullptr);
    EXPECT_NE(wingCopy, wing);
    EXPECT_EQ(wingCopy->GetComponent<Health>()->hp, 3) << "fields are copied";
    EXPECT_FALSE(copy->FindChild("Hidden")->activeSelf());

    auto* l = copy->GetComponent<Linker>();
    EXPECT_EQ(l->child.Get(), wingCopy);
    EXPECT_EQ(l->childHealth.Get(), wingCopy->GetComponent<Health>());
    ASSERT_EQ(l->list.size(), 2u);
    EXPECT_EQ(l->list[0].Get(), wingCopy);
    EXPECT_EQ(l->list[1].Get(), copy->FindChild("Hidden"));
    EXPECT_EQ(l->outside.Get(), outside) << "handles out of the tree stay as they were";
    // Redirecting must write to the copy's fields alone, or later copies of the same template
    // would start from wrong handles.
    EXPECT_EQ(link->child.Get(), wing) << "the template is untouched";
}

TEST_F(ObjectsTest, InstantiateAtAPositionAndRotationUnderAParent) {
    GameObject* t = w.CreateTemplate("Shot");
    // A position that must not show up in the result, since the caller passes its own.
    t->transform().SetLocalPosition({9, 9, 0});
    GameObject* parent = w.CreateObject("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    GameObject* copy = w.Instantiate(t, Vec3{1, 2, 0}, engine::Rotation{90, false}, parent);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_NEAR(copy->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(copy->transform().position().y, 2, 1e-5);
    // The position given to Instantiate is in world space: the parent stands at x = 10, so world x
    // = 1 becomes local 1 - 10 = -9.
    EXPECT_NEAR(copy->transform().localPosition().x, -9, 1e-5);
    EXPECT_NEAR(copy->transform().rotation().z, 90, 1e-4);

    engine::log::Capture logs;
    EXPECT_EQ(w.Instantiate(nullptr), nullptr);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "template is missing"));
}

struct Manager : ComponentT<Manager> {
    // Static, so it outlives any one world; a test has to empty it before and after use.
    static inline Ref<Manager> instance;
    bool kept = false;
    // The first Manager to wake keeps the claim and moves out of its scene; a later one loses and
    // its object is destroyed.
    void Awake() override { kept = engine::ClaimKeepFirst(instance, this, /*surviveSceneLoads=*/true); }
};
struct Hud : ComponentT<Hud> {
    static inline Ref<Hud> instance;
    // A newer Hud simply takes over the handle, and no claim is made to survive scene loads.
    void Awake() override { engine::ClaimLastWins(instance, this); }
};

TEST_F(ObjectsTest, SingleInstances) {
    // Both handles are emptied before the first load so that an earlier run cannot decide who
    // counts as first.
    Manager::instance = nullptr;
    Hud::instance = nullptr;
    w.SetBuildList({{"00_Start",
                     [](engine::World& wd) {
                         wd.CreateObject("Manager")->AddComponent<Manager>();
                         wd.CreateObject("Hud")->AddComponent<Hud>();
                     }},
                    {"01_Stage", nullptr}});
    h.LoadScene(0);
    Manager* first = Manager::instance.Get();
    ASSERT_NE(first, nullptr);
    Hud* firstHud = Hud::instance.Get();

    h.LoadScene(0);  // the start scene again: a duplicate Manager and a new Hud
    h.Step();
    EXPECT_EQ(Manager::instance.Get(), first) << "keep-first";
    EXPECT_EQ(w.FindObjectsOfType<Manager>().size(), 1u) << "the duplicate destroyed its object";
    EXPECT_NE(Hud::instance.Get(), nullptr);
    EXPECT_NE(Hud::instance.Get(), firstHud) << "last-wins (and the old one went with its scene)";

    h.LoadScene(1);
    EXPECT_EQ(Manager::instance.Get(), first) << "survives scene loads";
    // Surviving works by belonging to the persistent scene, which loading another scene does not
    // unload.
    EXPECT_EQ(first->gameObject()->scene(), &w.persistentScene());
    Manager::instance = nullptr;
}

TEST_F(ObjectsTest, LookupsByClassTagAndInChildren) {
    GameObject* a = w.CreateObject("A");
    a->SetTag("Player");
    GameObject* b = w.CreateObject("B", a);
    auto* ranged = b->AddComponent<RangedEnemy>();
    GameObject* c = w.CreateObject("C", b);
    auto* deep = c->AddComponent<Enemy>();
    GameObject* off = w.CreateObject("Off", a);
    // Switched off before its Enemy is added, so that component sits on an inactive object from
    // the start.
    off->SetActive(false);
    auto* hiddenEnemy = off->AddComponent<Enemy>();

    EXPECT_EQ(w.FindObjectOfType<Enemy>(), ranged) << "derived classes match";
    // The cast moves the pointer to the interface part of the object, which is what the lookup
    // must return too.
    EXPECT_EQ(w.FindObjectOfType<IDamageable>(), static_cast<IDamageable*>(ranged)) << "and interfaces";
    // Of the three enemies, the ones on B and C are active and the one on Off is not.
    EXPECT_EQ(w.FindObjectsOfType<Enemy>().size(), 2u) << "inactive objects are not found";
    EXPECT_EQ(w.FindObjectsOfType<Enemy>(true).size(), 3u);
    EXPECT_EQ(w.FindWithTag("Player"), a);
    EXPECT_EQ(w.FindWithTag("Nobody"), nullptr);

    EXPECT_EQ(a->GetComponentInChildren<Enemy>(), ranged) << "depth first, parent first";
    std::vector<Enemy*> all = a->GetComponentsInChildren<Enemy>(/*includeInactive=*/true);
    EXPECT_EQ(all, (std::vector<Enemy*>{ranged, deep, hiddenEnemy}));
    EXPECT_EQ(a->GetComponentsInChildren<Enemy>().size(), 2u);
    // The inactive rule applies to the starting object as well, not just to its children.
    EXPECT_EQ(off->GetComponentInChildren<Enemy>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Enemy>(true), hiddenEnemy);
    EXPECT_EQ(c->GetComponentInParent<RangedEnemy>(), ranged);
    // C hangs below B, so this takes both remaining enemies out of the active hierarchy, and Off
    // was inactive already.
    ranged->gameObject()->SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<IDamageable>(), nullptr);
}

TEST_F(ObjectsTest, LayersByName) {
    EXPECT_EQ(w.NameToLayer("Player"), -1) << "the engine knows no game layer until one is added";
    EXPECT_EQ(w.AddLayer("Player"), 1);
    EXPECT_EQ(w.AddLayer("Enemy"), 2);
    EXPECT_EQ(w.AddLayer("Player"), 1) << "adding a known name again returns its index";
    // Indices 0 to 2 are taken by Default, Player and Enemy, so these 29 names fill the table up
    // to 31.
    for (int i = 3; i < 32; ++i) w.AddLayer("L" + std::to_string(i));
    {
        engine::log::Capture capture;
        // The failure value is 0, a usable layer, unlike the -1 that NameToLayer gives for an
        // unknown name; the logged error is the sign that it failed.
        EXPECT_EQ(w.AddLayer("OneTooMany"), 0) << "a full table puts the object on Default";
        EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "OneTooMany"));
    }
    struct Case {
        const char* name;
        int index;
    };
    for (Case c : {Case{"Default", 0}, Case{"Player", 1}, Case{"Enemy", 2}, Case{"L31", 31}, Case{"Nope", -1}}) {
        EXPECT_EQ(w.NameToLayer(c.name), c.index) << c.name;
        if (c.index >= 0) {
            EXPECT_EQ(w.LayerToName(c.index), c.name);
        }
    }
    EXPECT_EQ(w.LayerToName(99), "");
    int changed = 0;
    w.layerChanged.Subscribe([&](GameObject&) { ++changed; });
    GameObject* go = w.CreateObject("P");
    GameObject* child = w.CreateObject("Child", go);
    go->SetLayer(w.NameToLayer("Player"));
    // Setting the layer an object already has raises no event, hence one change and not two.
    go->SetLayer(w.NameToLayer("Player"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(child->layer(), 0) << "children do not inherit the layer";
}

}  // namespace
