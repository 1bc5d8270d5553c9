// The crowd's neighbour search must list the same pairs, in the same order, as a plain sweep along x:
// the separation pushes pair by pair, so a pair missed, added or moved changes where the crowd stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/crowd_pairs.hpp"

namespace {

using engine::CrowdPairs;
using engine::Vec2;

struct Member {
    Vec2 at;
    float radius;
};

// The sweep the search must reproduce.
std::vector<CrowdPairs::Pair> Sweep(const std::vector<Member>& crowd, float widest, float reach) {
    std::vector<CrowdPairs::Pair> out;
    for (uint32_t i = 0; i < crowd.size(); ++i)
        for (uint32_t j = i + 1; j < crowd.size(); ++j) {
            const Member& m = crowd[i];
            const Member& n = crowd[j];
            if (n.at.x - m.at.x > m.radius + widest + reach) break;
            const float touch = m.radius + n.radius + reach;
            const Vec2 d = n.at - m.at;
            if (std::fabs(d.y) < touch && d.x * d.x + d.y * d.y < touch * touch) out.push_back({i, j});
        }
    return out;
}

std::vector<Member> Field(std::mt19937& rng, int count, float width, float height, bool onAGrid) {
    std::uniform_real_distribution<float> x(-width / 2, width / 2), y(-height / 2, height / 2), r(0.2f, 0.45f);
    std::vector<Member> crowd;
    for (int i = 0; i < count; ++i) {
        Member m{{x(rng), y(rng)}, r(rng)};
        // Members on shared lines and exact touching distances: the ties a row edge must not split.
        if (onAGrid) m.at = {std::round(m.at.x * 2) / 2, std::round(m.at.y * 2) / 2};
        crowd.push_back(m);
    }
    std::sort(crowd.begin(), crowd.end(), [](const Member& a, const Member& b) {
        return a.at.x != b.at.x ? a.at.x < b.at.x : a.at.y < b.at.y;
    });
    return crowd;
}

float Widest(const std::vector<Member>& crowd) {
    float w = 0;
    for (const Member& m : crowd) w = std::max(w, m.radius);
    return w;
}

TEST(CrowdPairs, ListsTheSweepsPairsInItsOrder) {
    struct Case {
        const char* what;
        int count;
        float width, height;
        bool onAGrid;
    };
    const Case cases[] = {
        {"a packed crowd round one point", 1000, 20, 20, false},
        {"a crowd strung along a corridor", 600, 6, 300, false},
        {"a field far taller than the rows allowed", 400, 8, 20000, false},
        {"members on shared lines and row edges", 800, 12, 12, true},
        {"a single row", 200, 40, 0.5f, false},
    };
    std::mt19937 rng(11);
    CrowdPairs search;  // reused across the cases, as the physics step reuses it
    std::vector<CrowdPairs::Pair> found;
    for (const Case& c : cases) {
        const std::vector<Member> crowd = Field(rng, c.count, c.width, c.height, c.onAGrid);
        const float widest = Widest(crowd);
        search.Find(crowd, 0.1f, found);
        const std::vector<CrowdPairs::Pair> expected = Sweep(crowd, widest, 0.1f);
        EXPECT_FALSE(expected.empty() && c.height < 1000) << c.what;
        EXPECT_EQ(found, expected) << c.what;
    }
}

TEST(CrowdPairs, SmallAndDamagedCrowdsFindWhatTheyCanWithoutFailing) {
    CrowdPairs search;
    std::vector<CrowdPairs::Pair> found{{7, 8}};
    search.Find(std::vector<Member>{}, 0.1f, found);
    EXPECT_TRUE(found.empty());
    search.Find(std::vector<Member>{{{0, 0}, 0.4f}}, 0.1f, found);
    EXPECT_TRUE(found.empty());
    // One member in one place: every member lands in one row and nothing is read out of range.
    const std::vector<Member> stacked(5, Member{{1, 1}, 0.3f});
    search.Find(stacked, 0.1f, found);
    EXPECT_EQ(found, Sweep(stacked, 0.3f, 0.1f));
    EXPECT_EQ(found.size(), 10u);
    // A body thrown to infinity or to NaN by a bad velocity: the others still meet.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Member> damaged{{{0, 0}, 0.3f}, {{0.2f, 0}, 0.3f}, {{0.3f, inf}, 0.3f}, {{0.4f, nan}, 0.3f}};
    search.Find(damaged, 0.1f, found);
    EXPECT_NE(std::find(found.begin(), found.end(), CrowdPairs::Pair{0, 1}), found.end());
}

}  // namespace
