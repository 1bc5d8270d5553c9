// The store behind every pool component: order of hand-out, growth across a wrapped ring, the fixed
// pool's refusal, the double-return check and objects destroyed while idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "game/pooling/object_pool.hpp"

using game::ObjectPool;

namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    std::vector<engine::GameObject*> Make(int n) {
        std::vector<engine::GameObject*> made;
        for (int i = 0; i < n; ++i) made.push_back(world.CreateObject("Item" + std::to_string(i)));
        return made;
    }
    engine::World world;
};

TEST_F(ObjectPoolTest, HandsOutOldestReturnedFirstAcrossGrowthOfAWrappedRing) {
    const auto items = Make(9);
    ObjectPool pool;
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(pool.Pop(), nullptr);
    // Wrap the ring (room 4) before it has to grow, so the growth must unroll it in order.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.Push(items[i]));
    EXPECT_EQ(pool.Pop(), items[0]);
    EXPECT_EQ(pool.Pop(), items[1]);
    for (int i = 3; i < 9; ++i) ASSERT_TRUE(pool.Push(items[i]));  // grows from 4 to 8
    EXPECT_EQ(pool.size(), 7u);
    std::vector<engine::GameObject*> order;
    while (engine::GameObject* go = pool.Pop()) order.push_back(go);
    EXPECT_EQ(order, (std::vector<engine::GameObject*>(items.begin() + 2, items.end())));
    EXPECT_TRUE(pool.empty());
}

TEST_F(ObjectPoolTest, FixedPoolRefusesAReturnBeyondItsRoom) {
    const auto items = Make(3);
    struct Case {
        size_t room;
        int accepted;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        ObjectPool pool = ObjectPool::Fixed(c.room);
        int accepted = 0;
        for (engine::GameObject* go : items) accepted += pool.Push(go) ? 1 : 0;
        EXPECT_EQ(accepted, c.accepted) << "room " << c.room;
        EXPECT_EQ(pool.size(), c.room);
        // Taking one out makes room for exactly one.
        if (c.room > 0) {
            EXPECT_EQ(pool.Pop(), items[0]);
            EXPECT_TRUE(pool.Push(items[2]));
            EXPECT_FALSE(pool.Push(items[2]));
        }
    }
}

TEST_F(ObjectPoolTest, ContainsSeesOnlyIdleObjects) {
    const auto items = Make(3);
    ObjectPool pool;
    pool.Push(items[0]);
    pool.Push(items[1]);
    EXPECT_TRUE(pool.Contains(items[0]));
    EXPECT_TRUE(pool.Contains(items[1]));
    EXPECT_FALSE(pool.Contains(items[2]));
    pool.Pop();
    EXPECT_FALSE(pool.Contains(items[0])) << "handed out, no longer idle";
    EXPECT_FALSE(pool.Contains(nullptr));
}

TEST_F(ObjectPoolTest, ObjectsDestroyedWhileIdleAreSkipped) {
    const auto items = Make(3);
    ObjectPool pool;
    for (engine::GameObject* go : items) pool.Push(go);
    world.Destroy(items[0]);
    world.Destroy(items[1]);
    EXPECT_EQ(pool.size(), 3u) << "counted until they are reached";
    EXPECT_EQ(pool.Pop(), items[2]);
    EXPECT_TRUE(pool.empty());
}

}  // namespace
