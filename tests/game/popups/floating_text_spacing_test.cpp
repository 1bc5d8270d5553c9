// Damage numbers kept apart in the air: numbers born at one spot stack, a number set again takes its
// own place back rather than climbing over its earlier self, and a stack gives way once its texts leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/popups/floating_text_spacing.hpp"
#include "harness/harness.hpp"

namespace {

using Box = game::FloatingTextSpacing::Box;

TEST(FloatingTextSpacing, NumbersStackAndOneSetAgainKeepsItsOwnPlace) {
    test::Harness h;
    game::FloatingTextSpacing spacing;
    engine::World& w = h.world();
    engine::GameObject* a = w.CreateObject("A");
    engine::GameObject* b = w.CreateObject("B");
    engine::GameObject* c = w.CreateObject("C");
    const Box spot{0, 0, 0.5f, 0.25f};
    const float row = 2 * spot.halfHeight;

    EXPECT_FLOAT_EQ(spacing.PlaceNumber(a, spot), 0.f);
    const float bAt = spacing.PlaceNumber(b, spot);
    EXPECT_NEAR(bAt, row, 0.01f) << "the second number at the spot stands on the first";
    // A's text changes in the same frame: its earlier place is its own, not in its way.
    EXPECT_FLOAT_EQ(spacing.PlaceNumber(a, spot), 0.f);
    // A third clears both, and only one A: two rows up, not three.
    EXPECT_NEAR(spacing.PlaceNumber(c, spot), 2 * row, 0.01f);

    // A later frame: those still showing are cleared too; once gone, the spot is free again.
    h.Step();
    b->SetActive(false);
    c->SetActive(false);
    EXPECT_NEAR(spacing.PlaceNumber(a, spot), 0.f, 1e-6f) << "A is set again on a spot B and C have left";
    EXPECT_NEAR(spacing.PlaceNumber(b, {0.2f, 0, 0.5f, 0.25f}), row, 0.01f) << "over A, which still shows";
}

// A burst past the most texts spaced in one frame shows the rest at their own spots; the next frame
// counts afresh from its very first text.
TEST(FloatingTextSpacing, AFrameAfterABurstSpacesItsFirstNumber) {
    test::Harness h;
    game::FloatingTextSpacing spacing;
    engine::World& w = h.world();
    std::vector<engine::GameObject*> burst;
    for (size_t i = 0; i <= game::FloatingTextSpacing::kMaxFrameTexts; ++i)
        burst.push_back(w.CreateObject("Burst" + std::to_string(i)));
    // Far apart, so each stands at its spot whether spaced or not.
    for (size_t i = 0; i < burst.size(); ++i) spacing.PlaceNumber(burst[i], {100.f + 10.f * float(i), 0, 0.5f, 0.25f});

    h.Step();
    engine::GameObject* first = w.CreateObject("First");
    const Box onTheLast{100.f + 10.f * float(burst.size() - 2), 0, 0.5f, 0.25f};
    EXPECT_NEAR(spacing.PlaceNumber(first, onTheLast), 0.5f, 0.01f) << "it stands on the last spaced text of the burst";
}

}  // namespace
