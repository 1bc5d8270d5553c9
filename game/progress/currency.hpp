#pragma once
// Sums of currency, banked or held: they stop at the limits of an int instead of wrapping, so a hoard
// near the top stays the largest amount rather than turning into a debt.
#include <algorithm>
#include <climits>

namespace game {

// amount + change, held to what an int holds.
constexpr int AddCurrency(int amount, long long change) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(amount) + change, INT_MIN, INT_MAX));
}

}  // namespace game
