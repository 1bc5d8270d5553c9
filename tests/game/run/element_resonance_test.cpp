// The resonance rule on its own: element counts in, run bonuses out, with the shipped numbers and with
// authored ones.
#include <gtest/gtest.h>

#include "game/combat/element_type.hpp"
#include "game/skills/element_resonance.hpp"

namespace {
using game::ElementCounts;
using game::ElementType;
using game::ResonanceBonuses;

// Builds the element counts that the resonance rule turns into bonuses, with unlisted elements
// left at zero. The enum value is the array index, and an element listed twice keeps its last
// count. The first test runs a table of counts through the default tuning, and the second passes
// its own thresholds and amounts to show that they replace the defaults.
ElementCounts Counts(std::initializer_list<std::pair<ElementType, int>> owned) {
    ElementCounts c{};
    for (auto [e, n] : owned) c[static_cast<size_t>(e)] = n;
    return c;
}

TEST(ElementResonance, CountsGiveTheirBonusAtTwoAndAgainAtFour) {
    // Attack and health differ so that a bonus taken from the wrong one shows: a fifth of 10 is 2,
    // a fifth of 100 is 20.
    constexpr float kAttack = 10, kHealth = 100;
    const struct Case {
        const char* what;
        ElementCounts counts;
        // Fields a row doesn't name keep their defaults, so each row also checks that no other
        // bonus was granted. Seven Fyrel still give 4, as nothing is added past the second
        // threshold.
        ResonanceBonuses want;
    } cases[] = {
        {"nothing owned", Counts({}), {}},
        {"one Fyrel", Counts({{ElementType::Fyrel, 1}}), {}},
        {"two Fyrel", Counts({{ElementType::Fyrel, 2}}), {.extraAtt = 2}},
        {"three Fyrel", Counts({{ElementType::Fyrel, 3}}), {.extraAtt = 2}},
        {"four Fyrel", Counts({{ElementType::Fyrel, 4}}), {.extraAtt = 4}},
        {"seven Fyrel", Counts({{ElementType::Fyrel, 7}}), {.extraAtt = 4}},
        {"two Glacil", Counts({{ElementType::Glacil, 2}}), {.extraCritRate = 0.1f, .extraCritDMG = 0.2f}},
        {"four Glacil", Counts({{ElementType::Glacil, 4}}), {.extraCritRate = 0.2f, .extraCritDMG = 0.4f}},
        {"two Undril", Counts({{ElementType::Undril, 2}}), {.extraHP = 20, .undrilActive = true}},
        {"four Undril", Counts({{ElementType::Undril, 4}}), {.extraHP = 40, .undrilActive = true}},
        {"two Voltic", Counts({{ElementType::Voltic, 2}}), {.extraMagnetAreaRadiusMultiplier = 0.25f, .volticActive = true}},
        {"four Voltic", Counts({{ElementType::Voltic, 4}}), {.extraMagnetAreaRadiusMultiplier = 0.5f, .volticActive = true}},
        {"the others grant nothing",
         Counts({{ElementType::Terral, 4}, {ElementType::Zephal, 4}, {ElementType::Sylvar, 4}, {ElementType::Physical, 4}}),
         {}},
        {"elements add up side by side",
         Counts({{ElementType::Fyrel, 2}, {ElementType::Undril, 5}, {ElementType::Voltic, 1}}),
         {.extraHP = 40, .extraAtt = 2, .undrilActive = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a tuning argument the defaults apply. In the mixed row, five Undril reach both
        // thresholds for 20 + 20 = 40 health, while one Voltic reaches neither and stays inactive.
        const ResonanceBonuses got = game::ComputeResonanceBonuses(c.counts, kAttack, kHealth);
        EXPECT_FLOAT_EQ(got.extraHP, c.want.extraHP);
        EXPECT_FLOAT_EQ(got.extraAtt, c.want.extraAtt);
        EXPECT_FLOAT_EQ(got.extraCritRate, c.want.extraCritRate);
        EXPECT_FLOAT_EQ(got.extraCritDMG, c.want.extraCritDMG);
        EXPECT_FLOAT_EQ(got.extraMagnetAreaRadiusMultiplier, c.want.extraMagnetAreaRadiusMultiplier);
        EXPECT_EQ(got.undrilActive, c.want.undrilActive);
        EXPECT_EQ(got.volticActive, c.want.volticActive);
    }
}

TEST(ElementResonance, AuthoredThresholdsAndAmountsAreTheOnesUsed) {
    game::ElementResonanceTuning t;
    t.twoSkillCount = 3;
    t.fourSkillCount = 5;
    t.fyrelAttackShare = 0.5f;
    t.volticMagnetRadius = 1;
    // Two of each would earn a bonus under the default thresholds, but falls short of the 3 set
    // here.
    const auto two = Counts({{ElementType::Fyrel, 2}, {ElementType::Voltic, 2}});
    EXPECT_EQ(game::ComputeResonanceBonuses(two, 10, 100, t), ResonanceBonuses{}) << "below the authored threshold";
    const auto five = Counts({{ElementType::Fyrel, 5}, {ElementType::Voltic, 3}});
    const ResonanceBonuses got = game::ComputeResonanceBonuses(five, 10, 100, t);
    // Five Fyrel pass both thresholds, 3 and 5, and each adds 0.5 * 10, giving 10. Three Voltic
    // pass only the first, so the radius amount of 1 is added once.
    EXPECT_FLOAT_EQ(got.extraAtt, 10);
    EXPECT_FLOAT_EQ(got.extraMagnetAreaRadiusMultiplier, 1);
    EXPECT_TRUE(got.volticActive);
}

}  // namespace
