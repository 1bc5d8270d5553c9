// The physics world's pair table against a plain map: long runs of inserts and erases (the crowd's pairs
// coming and going), with keys packed into a few slots so runs wrap the table's end and deletions shift
// entries back across it, and growth past half full keeping every entry.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "engine/physics/pair_index.hpp"
#include "harness/allocation_count.hpp"

namespace {
using engine::PairIndex;

TEST(PairIndex, MatchesAMapThroughLongRunsOfInsertsAndErasesAndGrowth) {
    struct Case {
        const char* what;
        size_t reserve;
        uint32_t colliders;  // serials drawn from 1..colliders
        int steps;
        size_t mostLive;     // at this many, the next step erases one
    };
    const Case cases[] = {
        {"seven pairs at most in 16 slots: runs often wrap the table's end", 8, 100000, 60000, 7},
        {"a few colliders in a small table: long probe runs", 8, 12, 4000, 1000},
        {"a crowd's worth, growing from a small table", 16, 400, 40000, 100000},
        {"reserved for the peak", 4096, 300, 40000, 100000},
    };
    for (const Case& c : cases) {
        PairIndex index;
        index.Reserve(c.reserve);
        std::unordered_map<uint64_t, uint32_t> model;
        std::mt19937 rng(7);
        std::uniform_int_distribution<uint32_t> serial(1, c.colliders);
        uint32_t nextId = 0;
        for (int step = 0; step < c.steps; ++step) {
            if (model.size() >= c.mostLive) {
                const auto first = model.begin();
                index.Erase(first->first);
                model.erase(first);
                continue;
            }
            const uint32_t a = serial(rng), b = serial(rng);
            if (a == b) continue;
            const uint64_t key = PairIndex::KeyOf(a, b);
            ASSERT_EQ(key, PairIndex::KeyOf(b, a)) << c.what;
            const auto it = model.find(key);
            // Erase a little more often than insert once the table is busy, so it fills and drains.
            const bool erase = it != model.end() && (rng() % 3 != 0 || model.size() > c.colliders * 4);
            if (it == model.end()) {
                index.Insert(key, nextId);
                model.emplace(key, nextId++);
            } else if (erase) {
                index.Erase(key);
                model.erase(it);
            }
            ASSERT_EQ(index.size(), model.size()) << c.what << " at step " << step;
            if (step % 97 == 0) {
                for (const auto& [k, id] : model) ASSERT_EQ(index.Find(k), id) << c.what << " at step " << step;
            }
        }
        for (const auto& [k, id] : model) EXPECT_EQ(index.Find(k), id) << c.what;
        for (uint32_t a = 1; a <= 6; ++a)
            for (uint32_t b = a + 1; b <= 6; ++b) {
                if (!model.count(PairIndex::KeyOf(a, b))) {
                    EXPECT_EQ(index.Find(PairIndex::KeyOf(a, b)), PairIndex::kNone) << c.what;
                }
            }
        EXPECT_GE(index.capacity(), index.size() * 2) << c.what << ": never past half full";
    }
}

TEST(PairIndex, ErasingWhatIsNotThereChangesNothingAndReservedRoomIsNotAllocatedAgain) {
    PairIndex index;
    EXPECT_EQ(index.Find(PairIndex::KeyOf(1, 2)), PairIndex::kNone) << "an empty table finds nothing";
    index.Erase(PairIndex::KeyOf(1, 2));
    index.Reserve(1500);
    const size_t room = index.capacity();
    const long long before = test::AllocationCount();
    for (uint32_t i = 1; i <= 1000; ++i) index.Insert(PairIndex::KeyOf(i, i + 5000), i);
    index.Erase(PairIndex::KeyOf(3, 9999));
    for (uint32_t i = 1; i <= 1000; i += 2) index.Erase(PairIndex::KeyOf(i + 5000, i));
    for (uint32_t i = 1; i <= 1000; ++i) index.Insert(PairIndex::KeyOf(i + 9000, i), i);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(index.capacity(), room);
    EXPECT_EQ(index.size(), 1500u);
    EXPECT_EQ(index.Find(PairIndex::KeyOf(2, 5002)), 2u);
    EXPECT_EQ(index.Find(PairIndex::KeyOf(1, 5001)), PairIndex::kNone);
    index.Clear();
    EXPECT_EQ(index.Find(PairIndex::KeyOf(2, 5002)), PairIndex::kNone);
}

}  // namespace
