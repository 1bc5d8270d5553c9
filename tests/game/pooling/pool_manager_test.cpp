// The tag-keyed effect pool: filling, handing out, growth, returns by carried tag, and misuse.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/pooling/i_pooled_object.hpp"
#include "game/pooling/pool_manager.hpp"

using engine::LogLevel;
using game::PoolManager;

namespace {

// Records what the pool did to it: the spawn hook and the position seen there.
class Probe : public engine::ComponentT<Probe>, public game::IPooledObject {
public:
    // Notes the state at the moment of the call, not after the spawn returns, so a test can prove
    // that the object was placed and switched on before the hook ran.
    void OnObjectSpawn() override {
        ++spawns;
        seenPosition = transform().position();
        seenActive = gameObject()->activeInHierarchy();
    }
    int spawns = 0;
    engine::Vec3 seenPosition{};
    bool seenActive = false;
};

class Pool : public ::testing::Test {
protected:
    // The tag is set on the template because its copies carry it too, and ReturnToPool finds the
    // pool by the tag on the object.
    engine::GameObject* Template(const char* name, const char* tag) {
        engine::GameObject* t = world.CreateTemplate(name);
        t->SetTag(tag);
        t->AddComponent<Probe>();
        return t;
    }
    PoolManager* Create(std::vector<PoolManager::Pool> pools) {
        engine::GameObject* go = world.CreateObject("Pools");
        // The object stays off until its pools are set. Switched on earlier, the manager would
        // start with an empty list and fill nothing.
        go->SetActive(false);
        auto* pm = go->AddComponent<PoolManager>();
        pm->pools = std::move(pools);
        go->SetActive(true);
        return pm;
    }
    engine::World world;
};

TEST_F(Pool, FillsIdleCopiesAndGrowsByOneWhenEmpty) {
    engine::GameObject* text = Template("DamageTextTemplate", "DamageText");
    // Counted after the template is made, so the differences below cover only the manager and its
    // copies.
    const size_t before = world.objectCount();
    PoolManager* pm = Create({{"DamageText", text, 2}});
    EXPECT_EQ(PoolManager::Instance.Get(), pm);
    EXPECT_EQ(pm->IdleCount("DamageText"), 2u);
    EXPECT_EQ(world.objectCount(), before + 3) << "the manager and two copies";

    engine::GameObject* a = pm->SpawnFromPool("DamageText", {1, 2, 0});
    engine::GameObject* b = pm->SpawnFromPool("DamageText", {3, 4, 0});
    engine::GameObject* c = pm->SpawnFromPool("DamageText", {5, 6, 0});
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    // One manager, two copies made at the start and one made on demand give 4.
    EXPECT_EQ(world.objectCount(), before + 4) << "the third spawn made exactly one more copy";
    EXPECT_EQ(pm->IdleCount("DamageText"), 0u);
    EXPECT_EQ(c->name(), "DamageTextTemplate(Clone)");

    // Returned in the order c, a, b; handed out again oldest-returned first.
    for (auto* go : {c, a, b}) pm->ReturnToPool(go);
    EXPECT_EQ(pm->IdleCount("DamageText"), 3u);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pm->SpawnFromPool("DamageText", {}), c);
    EXPECT_EQ(pm->SpawnFromPool("DamageText", {}), a);
    EXPECT_EQ(pm->SpawnFromPool("DamageText", {}), b);
    EXPECT_EQ(world.objectCount(), before + 4) << "reuse makes no copies";
}

// Made ahead for a larger crowd: a reserve tops the pool up to a total, counting the copies made at the
// start and those an empty pool made on demand, so a second reserve or a smaller one adds nothing; a
// fight within the total then makes no copy.
TEST_F(Pool, AReserveTopsThePoolUpToItsTotalCountingEveryCopyMadeBefore) {
    PoolManager* pm = Create({{"DamageText", Template("Number", "DamageText"), 2}});
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pm->SpawnFromPool("DamageText", {}));  // the third made on demand
    EXPECT_EQ(pm->MadeCount("DamageText"), 3u);
    // Three copies exist already, so a total of 6 makes three more and not six.
    pm->Reserve("DamageText", 6);
    EXPECT_EQ(pm->MadeCount("DamageText"), 6u);
    EXPECT_EQ(pm->IdleCount("DamageText"), 3u) << "three out, three made ahead";
    pm->Reserve("DamageText", 6);
    // A total below the number made destroys nothing.
    pm->Reserve("DamageText", 4);
    EXPECT_EQ(pm->MadeCount("DamageText"), 6u);
    const size_t objects = world.objectCount();
    // These take the three idle copies and leave the pool empty without making it grow.
    for (int i = 0; i < 3; ++i) out.push_back(pm->SpawnFromPool("DamageText", {}));
    EXPECT_EQ(world.objectCount(), objects) << "six out at once, none made in the fight";
    engine::log::Capture log;
    // An unknown tag is an error here, while spawning and returning only warn about it.
    pm->Reserve("Chest", 4);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Chest"));
}

TEST_F(Pool, EmptyPoolStartsWithNothingAndReusesItsFirstCopy) {
    PoolManager* pm = Create({{"SwirlAtt", Template("Swirl", "SwirlAtt"), 0}});
    EXPECT_EQ(pm->IdleCount("SwirlAtt"), 0u);
    engine::GameObject* first = pm->SpawnFromPool("SwirlAtt", {});
    ASSERT_TRUE(first);
    // The copy made on demand joins the pool like one made at the start, so the next spawn finds
    // it idle.
    pm->ReturnToPool(first);
    EXPECT_EQ(pm->SpawnFromPool("SwirlAtt", {}), first);
}

TEST_F(Pool, SpawnHookRunsOnTheSwitchedOnPlacedObject) {
    PoolManager* pm = Create({{"EInteractionText", Template("Label", "EInteractionText"), 1}});
    engine::GameObject* go = pm->SpawnFromPool("EInteractionText", {7, -3, 0}, engine::Rotation{90.f});
    ASSERT_TRUE(go);
    auto* probe = go->GetComponent<Probe>();
    // The copy was made when the pool was filled, so a count of 1 also shows that filling does not
    // run the hook.
    EXPECT_EQ(probe->spawns, 1);
    EXPECT_TRUE(probe->seenActive);
    EXPECT_EQ(probe->seenPosition, (engine::Vec3{7, -3, 0}));
    EXPECT_EQ(go->transform().rotation().z, 90.f);
}

TEST_F(Pool, ObjectsGoBackUnderTheTagTheyCarry) {
    PoolManager* pm = Create({{"VCChainVFX", Template("Chain", "VCChainVFX"), 1},
                              {"VCHitEffect", Template("Hit", "VCHitEffect"), 1}});
    engine::GameObject* go = pm->SpawnFromPool("VCChainVFX", {});
    // The new tag decides where it goes: the chain pool stays at 0 and the hit pool rises from 1
    // to 2.
    go->SetTag("VCHitEffect");
    pm->ReturnToPool(go);
    EXPECT_EQ(pm->IdleCount("VCChainVFX"), 0u);
    EXPECT_EQ(pm->IdleCount("VCHitEffect"), 2u);
}

TEST_F(Pool, UnknownTagsWarnAndChangeNothing) {
    PoolManager* pm = Create({{"DamageText", Template("Text", "DamageText"), 1}});
    const size_t objects = world.objectCount();
    engine::log::Capture log;
    EXPECT_EQ(pm->SpawnFromPool("damagetext", {}), nullptr) << "tags compare exactly";
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Pool with tag damagetext doesn't exist."));
    EXPECT_EQ(world.objectCount(), objects);

    // It never came from a pool, and its tag has none. The return still switches it off, so it
    // does not stay visible in the scene.
    engine::GameObject* stray = world.CreateObject("Stray");
    stray->SetTag("Enemy");
    pm->ReturnToPool(stray);
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Pool with tag Enemy doesn't exist."));
    EXPECT_EQ(pm->IdleCount("DamageText"), 1u);
}

TEST_F(Pool, ReturningAnIdleObjectAgainOnlyWarns) {
    PoolManager* pm = Create({{"OverloadedEffect", Template("Overload", "OverloadedEffect"), 1}});
    engine::GameObject* go = pm->SpawnFromPool("OverloadedEffect", {});
    pm->ReturnToPool(go);
    // Capturing starts after the first, valid return, so the one warning counted belongs to the
    // second.
    engine::log::Capture log;
    pm->ReturnToPool(go);
    EXPECT_EQ(log.Count(LogLevel::Warning, "already idle"), 1);
    EXPECT_EQ(pm->IdleCount("OverloadedEffect"), 1u);
    // Without the check the same object would be handed to two callers.
    engine::GameObject* first = pm->SpawnFromPool("OverloadedEffect", {});
    // The pool held a single copy and the line above took it, so this one is made on demand and
    // must be a different object.
    engine::GameObject* second = pm->SpawnFromPool("OverloadedEffect", {});
    EXPECT_NE(first, second);

    // An object switched off by itself before its return is still taken back once.
    second->SetActive(false);
    pm->ReturnToPool(second);
    // Only the second object is back, as the first is still handed out.
    EXPECT_EQ(pm->IdleCount("OverloadedEffect"), 1u);
}

TEST_F(Pool, DuplicateTagIsSkippedAndLaterPoolsStillBuild) {
    // Capturing has to start before the manager is created, because the duplicate is reported
    // while the pools are built.
    engine::log::Capture log;
    PoolManager* pm = Create({{"SwirlAtt", Template("SwirlA", "SwirlAtt"), 1},
                              {"SwirlAtt", Template("SwirlB", "SwirlAtt"), 3},
                              {"SuperconductEffect", Template("Superconduct", "SuperconductEffect"), 2}});
    EXPECT_EQ(log.Count(LogLevel::Error, "\"SwirlAtt\""), 1);
    // The first record wins: one idle copy, not the 3 of the second record nor 4 for both.
    EXPECT_EQ(pm->IdleCount("SwirlAtt"), 1u);
    EXPECT_EQ(pm->IdleCount("SuperconductEffect"), 2u);
    // Takes the only idle copy, so the next spawn has to make a new one and shows which template
    // the pool kept.
    pm->SpawnFromPool("SwirlAtt", {});
    EXPECT_EQ(pm->SpawnFromPool("SwirlAtt", {})->name(), "SwirlA(Clone)") << "growth copies the first record";
}

TEST_F(Pool, LastCreatedManagerIsTheInstance) {
    Create({});
    // Both managers exist at this point, and the later one replaces the earlier as the instance
    // even though neither has a pool.
    PoolManager* second = Create({});
    EXPECT_EQ(PoolManager::Instance.Get(), second);
}

}  // namespace
