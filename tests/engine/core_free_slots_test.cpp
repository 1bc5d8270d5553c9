// The free slots of a record pool: the lowest free slot is handed out first, however the slots came back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/free_slots.hpp"

namespace {
using engine::FreeSlots;

std::vector<uint32_t> TakeAll(FreeSlots& slots) {
    std::vector<uint32_t> taken;
    while (!slots.empty()) taken.push_back(slots.TakeLowest());
    return taken;
}

TEST(FreeSlots, HandsOutTheLowestFreeSlotWhateverOrderTheyCameBackIn) {
    FreeSlots slots;
    slots.AddRange(0, 256);
    // A burst: the pool grows twice while everything is taken.
    std::vector<uint32_t> first = TakeAll(slots);
    ASSERT_EQ(first.size(), 256u);
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(first[i], i);
    slots.AddRange(256, 256);
    slots.AddRange(512, 256);
    for (int i = 0; i < 512; ++i) slots.TakeLowest();
    EXPECT_TRUE(slots.empty());

    // Given back from the top down and spread over three words, with the burst's last slot first: a
    // stack would hand that one out next.
    for (uint32_t s : {767u, 700u, 300u, 130u, 129u, 64u, 63u, 5u}) slots.Give(s);
    EXPECT_EQ(slots.size(), 8u);
    EXPECT_EQ(TakeAll(slots), (std::vector<uint32_t>{5, 63, 64, 129, 130, 300, 700, 767}));

    // A slot below the ones last searched is found again, and a taking after it goes on from there.
    slots.Give(600);
    slots.Give(2);
    EXPECT_EQ(slots.TakeLowest(), 2u);
    EXPECT_EQ(slots.TakeLowest(), 600u);
    EXPECT_TRUE(slots.empty());
}

TEST(FreeSlots, AGrowthPastTheSlotsGivenBackKeepsThem) {
    FreeSlots slots;
    slots.AddRange(0, 10);
    for (int i = 0; i < 10; ++i) slots.TakeLowest();
    slots.Give(7);
    slots.AddRange(10, 100);  // a new word past the ones in use
    EXPECT_EQ(slots.size(), 101u);
    std::vector<uint32_t> taken = TakeAll(slots);
    ASSERT_EQ(taken.size(), 101u);
    EXPECT_EQ(taken.front(), 7u);
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_EQ(taken[i], 9 + i);
}

}  // namespace
