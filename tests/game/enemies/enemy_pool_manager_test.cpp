// The fixed enemy pools: filling from pre-placed objects and copies, first-in first-out take-outs,
// exhaustion, returns under unknown names, and the stat coefficient applied on the way out.
#include <gtest/gtest.h>

#include <vector>

#include "content/layers.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"

namespace {
using engine::GameObject;
using engine::LogLevel;
using game::EnemyPoolManager;

// Every test gets its own world with the layers registered, so object counts and pools start
// afresh. Tests build templates and records first, hand them to Create, then work through the
// returned manager: GetFromPool takes an enemy out, ReturnToPool queues it again and IdleCount
// shows what is left.
class EnemyPools : public ::testing::Test {
protected:
    EnemyPools() { content::RegisterLayers(world); }
    GameObject* Template(const char* name) { return world.CreateTemplate(name); }
    EnemyPoolManager* Create(std::vector<EnemyPoolManager::EnemyPoolItem> items) {
        GameObject* go = world.CreateObject("EnemyPoolManager");
        // The pools are filled when the manager wakes, so its object stays off until items is set.
        // Woken earlier, it would find no records to fill from.
        go->SetActive(false);
        auto* pm = go->AddComponent<EnemyPoolManager>();
        pm->items = std::move(items);
        go->SetActive(true);
        return pm;
    }
    engine::World world;
};

TEST_F(EnemyPools, HandsOutOldestFirstAndYieldsNothingWhenEmpty) {
    EnemyPoolManager* pm = Create({{Template("Droplet"), 3, {}}});
    EXPECT_EQ(EnemyPoolManager::instance.Get(), pm);
    ASSERT_EQ(pm->IdleCount("Droplet"), 3u);
    GameObject* a = pm->GetFromPool("Droplet", {1, 2, 0}, {}, 1);
    GameObject* b = pm->GetFromPool("Droplet", {3, 4, 0}, {}, 1);
    GameObject* c = pm->GetFromPool("Droplet", {5, 6, 0}, {}, 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(b->transform().position(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(a->name(), "Droplet(Clone)");
    EXPECT_EQ(pm->GetFromPool("Droplet", {}, {}, 1), nullptr) << "a fixed pool never grows";
    EXPECT_EQ(pm->GetFromPool("Nobody", {}, {}, 1), nullptr);

    // c goes back before a, so c comes out first: the queue follows the order of return, not of
    // the first take-out. b is still out, so the third take-out finds nothing.
    pm->ReturnToPool("Droplet", c);
    pm->ReturnToPool("Droplet", a);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(pm->GetFromPool("Droplet", {}, {}, 1), c);
    EXPECT_EQ(pm->GetFromPool("Droplet", {}, {}, 1), a);
    EXPECT_EQ(pm->GetFromPool("Droplet", {}, {}, 1), nullptr);
}

TEST_F(EnemyPools, PrePlacedObjectsJoinFirstAndCopiesFillUpToTheSize) {
    auto placed = [&](int n) {
        std::vector<engine::Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(world.CreateObject("Frostbat"));
        return out;
    };
    const auto three = placed(3);
    // These seven are named Frostbat too, yet they are counted under Emberling below: a record
    // with a template names its pool after the template.
    const auto seven = placed(7);
    GameObject* bat = Template("Frostbat");
    GameObject* imp = Template("Emberling");
    GameObject* empty = Template("Empty");
    // Counted after the templates and pre-placed objects exist, so the difference is only what
    // Create adds. Frostbat needs 5 - 3 = 2 copies; Emberling asks for 4 and already has 7, so it
    // gets none and keeps all seven.
    const size_t before = world.objectCount();
    EnemyPoolManager* pm = Create({{bat, 5, three}, {imp, 4, seven}, {empty, 0, {}}});
    EXPECT_EQ(world.objectCount(), before + 1 + 2) << "the manager and two copies; none for the seven";
    EXPECT_EQ(pm->IdleCount("Frostbat"), 5u);
    EXPECT_EQ(pm->IdleCount("Emberling"), 7u);
    for (const auto& p : three) EXPECT_FALSE(p->activeSelf()) << "pre-placed objects wait switched off";
    for (const auto& p : three) EXPECT_EQ(pm->GetFromPool("Frostbat", {}, {}, 1), p.Get());
    EXPECT_EQ(pm->GetFromPool("Frostbat", {}, {}, 1)->name(), "Frostbat(Clone)");

    // A size of 0 still makes a pool. It yields null like an unknown name does, and only HasPool
    // tells the two apart.
    EXPECT_TRUE(pm->HasPool("Empty"));
    EXPECT_EQ(pm->GetFromPool("Empty", {}, {}, 1), nullptr);
}

TEST_F(EnemyPools, AReturnUnderAnUnknownNameIsLoggedAndLeavesTheObjectActive) {
    EnemyPoolManager* pm = Create({{Template("Droplet"), 1, {}}});
    GameObject* a = pm->GetFromPool("Droplet", {}, {}, 1);
    engine::log::Capture log;
    pm->ReturnToPool("Droplet(Renamed)", a);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Pool for type Droplet(Renamed) does not exist."));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pm->IdleCount("Droplet"), 0u);

    // A double return would queue the enemy twice and field it twice at once.
    pm->ReturnToPool("Droplet", a);
    pm->ReturnToPool("Droplet", a);
    EXPECT_EQ(pm->IdleCount("Droplet"), 1u);
}

// A record without a template names its pool after its first pre-placed enemy; when that enemy is
// gone before the pool wakes (or none is listed), the record is skipped with a warning and the other
// records still get their pools.
TEST_F(EnemyPools, ARecordWithNeitherTemplateNorALivePrePlacedEnemyIsSkippedWithAWarning) {
    GameObject* gone = world.CreateObject("Frostbat");
    std::vector<engine::Ref<GameObject>> placed{gone, world.CreateObject("Frostbat")};
    world.Destroy(gone);
    GameObject* lost = world.CreateObject("Emberling");
    std::vector<engine::Ref<GameObject>> allGone{lost};
    world.Destroy(lost);
    engine::log::Capture log;
    // The first record has only a destroyed enemy and is skipped. The second passes over its
    // destroyed first entry and takes the live Frostbat, which already meets its size of 1. The
    // third shows that a skipped record does not stop the filling.
    EnemyPoolManager* pm = Create({{nullptr, 2, allGone}, {nullptr, 1, placed}, {Template("Droplet"), 1, {}}});
    EXPECT_EQ(log.Count(LogLevel::Warning, "no template"), 1);
    EXPECT_EQ(pm->IdleCount("Frostbat"), 1u) << "named after the first live pre-placed enemy";
    EXPECT_EQ(pm->IdleCount("Droplet"), 1u);
}

TEST_F(EnemyPools, TheCoefficientFollowsTheNewestTakeOutWithoutCompounding) {
    GameObject* t = Template("Thornbeetle");
    // The stats are set before Create, because the pool's copy is made from the template at that
    // point.
    auto* authored = t->AddComponent<game::BasicEnemy>();
    authored->maxHP = 200;
    authored->attack = 8;
    authored->moveSpeedMultiplier = 0.5f;
    EnemyPoolManager* pm = Create({{t, 1, {}}});

    GameObject* go = pm->GetFromPool("Thornbeetle", {}, {}, 1.5f);
    auto* e = go->GetComponent<game::BasicEnemy>();
    EXPECT_FLOAT_EQ(e->maxHP, 300);
    // Spoils the enemy while it is out, so the next take-out has to restore both health and
    // resistance.
    e->currentHP = -4;
    e->physicalDmgResistance = 0.75f;
    pm->ReturnToPool("Thornbeetle", go);
    // With one enemy in the pool the same object must come back, which keeps e valid. The stats
    // are scaled from the authored values: 200 x 2 = 400, where compounding on the earlier 300
    // would give 600.
    ASSERT_EQ(pm->GetFromPool("Thornbeetle", {}, {}, 2.0f), go);
    EXPECT_FLOAT_EQ(e->maxHP, 400);
    EXPECT_FLOAT_EQ(e->attack, 16);
    EXPECT_FLOAT_EQ(e->moveSpeedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(e->currentHP, 400) << "refilled";
    EXPECT_EQ(e->physicalDmgResistance, 1.f);
    EXPECT_EQ(e->lastAppliedBuffCoefficient, 2.0f);

    pm->ReturnToPool("Thornbeetle", go);
    pm->GetFromPool("Thornbeetle", {}, {}, 2.0f);
    EXPECT_FLOAT_EQ(e->maxHP, 400) << "the same coefficient again changes no stat";
}

}  // namespace
