#include "game/localization/number_text.hpp"

#include <cmath>
#include <cstdio>

namespace game {

std::string NumberText(double value) {
    constexpr int kDigits = 7;
    if (!std::isfinite(value) || value == 0.0) return "0";
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    char buf[400];
    if (exponent >= kDigits) {
        // Whole numbers past seven digits: the digits beyond the seventh are zeros.
        const double scale = std::pow(10.0, exponent - (kDigits - 1));
        std::snprintf(buf, sizeof buf, "%.0f", std::round(value / scale) * scale);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", kDigits - 1 - exponent, value);
    std::string out = buf;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    if (out == "-0") out = "0";  // a tiny negative that rounds away
    return out;
}

}  // namespace game
