#pragma once
// The crowd separation's neighbour search: every pair of members whose circles come within `reach` of
// touching, listed by the first member and then by the second, exactly as a sweep along x over the whole
// crowd lists them (the separation's passes push in that order, so the order is part of the outcome).
//
// A sweep alone walks, for each member, every member in a strip as wide as a touch and as tall as the
// whole crowd, nearly all of them far above or below it, and more the larger the field. Here
// the members are also filed into rows at least as tall as the widest touch, so a member's partners lie
// in its own row or the rows either side, each walked in x order as far as a touch reaches; the few
// pairs found are then put in the sweep's order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class CrowdPairs {
public:
    struct Pair {
        uint32_t a, b;
        bool operator==(const Pair&) const = default;
    };
    // Enough rows for any field the game fields; a wider spread gets taller rows (fewer skipped, same pairs).
    static constexpr uint32_t kMaxRows = 1024;

    // `crowd` is sorted by x (its members have `at`, a Vec2, and `radius`). Fills `out` with the pairs
    // (a < b) closer than their radii plus `reach`, allocating nothing once the lists have grown to the
    // crowd's size.
    template <class Member>
    void Find(const std::vector<Member>& crowd, float reach, std::vector<Pair>& out);

private:
    void FileRows(uint32_t members, uint32_t rows);

    std::vector<uint32_t> rowOf_;       // each member's row
    std::vector<uint32_t> rowStart_;    // where each row's members begin in rowMembers_ (one more: the end)
    std::vector<uint32_t> rowMembers_;  // members by row, each row in x order
    std::vector<uint32_t> next_;        // per row: its first member not yet passed by the sweep
};

template <class Member>
void CrowdPairs::Find(const std::vector<Member>& crowd, float reach, std::vector<Pair>& out) {
    out.clear();
    const auto n = static_cast<uint32_t>(crowd.size());
    if (n < 2) return;
    float low = std::numeric_limits<float>::infinity(), high = -low, widest = 0;
    for (const Member& m : crowd) {
        low = std::min(low, m.at.y);
        high = std::max(high, m.at.y);
        widest = std::max(widest, m.radius);
    }
    // A hundredth over the widest touch, so that rounding never puts a touching pair two rows apart.
    float height = (2.f * widest + reach) * 1.01f;
    const float spread = high - low;
    uint32_t rows = 1;
    if (std::isfinite(spread) && height > 0.f) {
        if (spread >= height * (kMaxRows - 1)) height = spread / (kMaxRows - 1) * 1.01f;
        rows = std::min(kMaxRows, static_cast<uint32_t>(spread / height) + 1);
    }
    rowOf_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const float q = rows > 1 ? (crowd[i].at.y - low) / height : 0.f;
        rowOf_[i] = q >= 1.f ? std::min(rows - 1, static_cast<uint32_t>(q)) : 0;  // NaN: row 0
    }
    FileRows(n, rows);

    for (uint32_t i = 0; i < n; ++i) {
        const Member& m = crowd[i];
        const uint32_t r = rowOf_[i];
        const float bound = m.radius + widest + reach;
        const size_t first = out.size();
        for (uint32_t q = r > 0 ? r - 1 : 0; q <= r + 1 && q < rows; ++q) {
            // The row's members past this one, in x order; its own row's start just after it.
            for (uint32_t k = next_[q] + (q == r ? 1 : 0), end = rowStart_[q + 1]; k < end; ++k) {
                const uint32_t j = rowMembers_[k];
                const Member& o = crowd[j];
                if (o.at.x - m.at.x > bound) break;  // the rest of the row lies further along x
                const float touch = m.radius + o.radius + reach;
                const Vec2 d = o.at - m.at;
                if (std::fabs(d.y) < touch && d.x * d.x + d.y * d.y < touch * touch) out.push_back({i, j});
            }
        }
        ++next_[r];
        // The three rows' pairs (a couple, as a rule) into the order the sweep meets them.
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [](const Pair& p, const Pair& q) { return p.b < q.b; });
    }
}

}  // namespace engine
