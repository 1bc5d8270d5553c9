// The first run of a new player, played by the novice script of the run simulation (bench/): for the two
// characters without a healing skill, whose numbers are the closest to the edges of the first-hour
// targets, the median survival over seeds 1 to 5 stays in a wide band round the tuned 4 to 7 minutes. A
// change of the authored numbers (or of the stage behind them) that makes the first run trivial or
// hopeless shows here before anyone plays the bench tables again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../bench/scripted_run.hpp"

namespace {

// The parameter is the character's index in scripted::kRoster.
class NoviceFirstRun : public ::testing::TestWithParam<int> {};

TEST_P(NoviceFirstRun, MedianSurvivalOverFiveSeedsStaysInTheFirstHourBand) {
    const int who = GetParam();
    std::vector<float> lived;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        const scripted::Figures f = scripted::PlayRun(who, scripted::Style::Novice, seed);
        ASSERT_FALSE(f.stuck) << "seed " << seed << ": time stood still with no choice panel to answer";
        lived.push_back(f.diedAt < 0 ? f.gameSeconds : f.diedAt);
    }
    std::vector<float> sorted = lived;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[2];
    std::string each;
    for (float s : lived) each += std::to_string(static_cast<int>(s)) + " s ";
    EXPECT_GE(median, 180.f) << scripted::kRoster[who] << " lived " << each;
    EXPECT_LE(median, 540.f) << scripted::kRoster[who] << " lived " << each;
}

INSTANTIATE_TEST_SUITE_P(WithoutHealingSkill, NoviceFirstRun, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(scripted::kRoster[info.param]); });

}  // namespace
