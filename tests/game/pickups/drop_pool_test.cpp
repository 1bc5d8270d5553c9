// The drop pools: filling by template name, hand-out and growth, give-back order, snapshots and the
// warnings for keys that are not configured.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "harness/allocation_count.hpp"

namespace {
using engine::LogLevel;
using game::DropPoolManager;

// Remembers where it stood when it was switched on.
class Placement : public engine::ComponentT<Placement> {
public:
    // The pool's order of work shows here: seenAt holds the position at the moment of enabling, so
    // a copy switched on before it was placed would record its old position.
    void OnEnable() override { seenAt = transform().position(); }
    engine::Vec3 seenAt{};
};

class DropPool : public ::testing::Test {
protected:
    // The tween module joins the world before a test creates its first object, so pools and drops
    // can count on finding it from the start.
    DropPool() { world.AddModule(std::make_unique<engine::TweenSystem>()); }
    // The name given here doubles as the pool key: the tests later ask for copies by this same
    // string.
    engine::GameObject* Template(const char* name) {
        engine::GameObject* t = world.CreateTemplate(name);
        t->AddComponent<Placement>();
        return t;
    }
    // The object is switched off while the component is added and its records are set, then
    // switched on. Filling therefore starts with the complete list; added to an active object, the
    // manager would wake with no items.
    DropPoolManager* Create(std::vector<DropPoolManager::DropPoolItem> items) {
        engine::GameObject* go = world.CreateObject("Drops");
        go->SetActive(false);
        auto* m = go->AddComponent<DropPoolManager>();
        m->items = std::move(items);
        go->SetActive(true);
        return m;
    }
    engine::World world;
};

TEST_F(DropPool, RequestsBeyondTheIdleCopiesMakeNewOnesThatJoinThePoolWhenGivenBack) {
    DropPoolManager* m = Create({{Template("ExpGem"), 2}, {Template("OrvelCollectable"), 0}});
    EXPECT_EQ(DropPoolManager::instance.Get(), m);
    EXPECT_EQ(m->IdleCount("ExpGem"), 2u);
    engine::GameObject* a = m->GetFromPoolOrCreate("ExpGem", {1, 2, 0});
    engine::GameObject* b = m->GetFromPoolOrCreate("ExpGem", {3, 4, 0});
    // Two copies were idle, so this third request has to make one. All three then count as active,
    // and after the give-back the pool holds 3 idle copies instead of 2.
    engine::GameObject* c = m->GetFromPoolOrCreate("ExpGem", {5, 6, 0});
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->GetComponent<Placement>()->seenAt.x, 5.f) << "placed before it was switched on";
    EXPECT_EQ(m->ActiveCount("ExpGem"), 3u);
    for (engine::GameObject* go : {a, b, c}) m->ReturnToPool("ExpGem", go);
    EXPECT_EQ(m->IdleCount("ExpGem"), 3u);
    EXPECT_FALSE(c->activeSelf());

    // An empty pool makes its first copy on demand and reuses it afterwards.
    engine::GameObject* coin = m->GetFromPoolOrCreate("OrvelCollectable", {});
    m->ReturnToPool("OrvelCollectable", coin);
    EXPECT_EQ(m->GetFromPoolOrCreate("OrvelCollectable", {}), coin);
}

// A drop given back twice would sit in the queue twice and be handed out to two enemies at once.
TEST_F(DropPool, ASecondGiveBackOfAnIdleDropIsIgnoredWithOneWarning) {
    DropPoolManager* m = Create({{Template("ExpGem"), 1}});
    engine::GameObject* a = m->GetFromPoolOrCreate("ExpGem", {});
    engine::log::Capture log;
    for (int i = 0; i < 3; ++i) m->ReturnToPool("ExpGem", a);
    EXPECT_EQ(m->IdleCount("ExpGem"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "already idle"), 1);
    engine::GameObject* first = m->GetFromPoolOrCreate("ExpGem", {});
    engine::GameObject* second = m->GetFromPoolOrCreate("ExpGem", {});
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a) << "the same drop handed out twice";
}

// Worked through with copies A and B: A goes out and returns behind B, so the queue reads B, A.
// The next request gets B and the one after it gets A.
TEST_F(DropPool, GivenBackCopiesComeOutAfterEveryCopyQueuedBeforeThem) {
    DropPoolManager* m = Create({{Template("ExpGem"), 2}});
    engine::GameObject* first = m->GetFromPoolOrCreate("ExpGem", {});
    m->ReturnToPool("ExpGem", first);
    engine::GameObject* next = m->GetFromPoolOrCreate("ExpGem", {});
    EXPECT_NE(next, first);
    EXPECT_EQ(m->GetFromPoolOrCreate("ExpGem", {}), first);
}

TEST_F(DropPool, ASnapshotKeepsWhatWasOutWhenItWasTaken) {
    DropPoolManager* m = Create({{Template("ExpGem"), 3}});
    engine::GameObject* a = m->GetFromPoolOrCreate("ExpGem", {});
    engine::GameObject* b = m->GetFromPoolOrCreate("ExpGem", {});
    auto snapshot = m->GetAllActiveItemsOfType("ExpGem");
    // With copies a, b and c, giving a back leaves c, a in the queue, so the next request takes c.
    // The live list is then b and c while the snapshot still reads a and b. Both have size 2,
    // which is why the snapshot is checked by identity.
    m->ReturnToPool("ExpGem", a);
    m->GetFromPoolOrCreate("ExpGem", {});
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0].Get(), a);
    EXPECT_EQ(snapshot[1].Get(), b);
    EXPECT_EQ(m->GetAllActiveItemsOfType("ExpGem").size(), 2u);
}

// A fight's stream of drops: one out at every kill, one back at every pickup, mostly the oldest out
// and now and then one from the middle or the back. Once the pool has its working size nothing in the
// stream allocates, and the drops out stay in hand-out order.
TEST_F(DropPool, AFightsStreamOfDropsAllocatesNothingAndKeepsTheHandOutOrder) {
    DropPoolManager* m = Create({{Template("ExpGem"), 8}});
    std::vector<engine::GameObject*> out;  // the order the drops went out in
    auto take = [&] { out.push_back(m->GetFromPoolOrCreate("ExpGem", {})); };
    auto give = [&](size_t i) {
        m->ReturnToPool("ExpGem", out[i]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (int i = 0; i < 6; ++i) take();
    const long long before = test::AllocationCount();
    for (int kill = 0; kill < 300; ++kill) {
        take();
        give(kill % 7 == 3 ? out.size() / 2 : (kill % 11 == 5 ? out.size() - 2 : 0));
    }
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(m->ActiveCount("ExpGem"), 6u);
    const auto snapshot = m->GetAllActiveItemsOfType("ExpGem");
    ASSERT_EQ(snapshot.size(), out.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(snapshot[i].Get(), out[i]) << i;
}

TEST_F(DropPool, UnknownKeysWarnAndChangeNothing) {
    DropPoolManager* m = Create({{Template("ExpGem"), 1}});
    engine::GameObject* gem = m->GetFromPoolOrCreate("ExpGem", {});
    engine::log::Capture log;
    EXPECT_EQ(m->GetFromPoolOrCreate("Chest", {}), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Chest"));
    // The gem is a real drop that is out, handed over under the wrong key. The warning must come
    // without switching it off.
    m->ReturnToPool("Chest", gem);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Pool for type Chest does not exist."));
    EXPECT_TRUE(gem->activeSelf()) << "a give-back under an unknown key leaves the drop out";
    EXPECT_TRUE(m->GetAllActiveItemsOfType("Chest").empty());
}

TEST_F(DropPool, ATemplateNameUsedTwiceEndsTheFillingThere) {
    // The capture starts before Create because the pools are filled, and the error logged, while
    // the manager is being switched on.
    engine::log::Capture log;
    DropPoolManager* m = Create({{Template("ExpGem"), 1}, {Template("ExpGem"), 1}, {Template("OrvelCollectable"), 1}});
    EXPECT_TRUE(log.Has(LogLevel::Error, "ExpGem"));
    // The first record keeps its single copy: the repeat neither adds a second one nor empties the
    // pool.
    EXPECT_EQ(m->IdleCount("ExpGem"), 1u);
    EXPECT_EQ(m->IdleCount("OrvelCollectable"), 0u) << "records after the repeat get no pool";
}

}  // namespace
