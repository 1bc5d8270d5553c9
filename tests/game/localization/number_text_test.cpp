// The player's numbers: plain digits, at most seven significant ones, no trailing zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/localization/number_text.hpp"

namespace {

// Checks how NumberText rounds and prints, and that it never uses an exponent: the eight digits of
// 12345678 round to seven and are padded back to 12345680.
TEST(NumberText, PlainDigitsAtMostSevenSignificant) {
    struct Case {
        double value;
        const char* text;
    };
    // Zeros right after the point are not significant, so 0.000123456789 keeps seven digits from
    // the 1 on. Negative zero loses its sign, and NaN and infinity become 0.
    const Case cases[] = {
        {57, "57"},
        {100000, "100000"},
        {200000, "200000"},
        {1e6, "1000000"},
        {1234567, "1234567"},
        {12345678, "12345680"},
        {1e9, "1000000000"},
        {0.2f * 13, "2.6"},  // the float product is 2.6000001
        {87.5, "87.5"},
        {0.25, "0.25"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {0.000123456789, "0.0001234568"},
        {-42.5, "-42.5"},
        {-0.0, "0"},
        {-0.00000000001, "-0.00000000001"},
        {9999999.6, "10000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::NumberText(c.value), c.text) << c.value;
}

}  // namespace
