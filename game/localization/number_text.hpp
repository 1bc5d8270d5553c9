#pragma once
// Numbers as the player reads them (damage numbers, hit points, every stat text): plain digits, never
// an exponent, at most 7 significant digits and no trailing zeros, so 100000 shows "100000",
// 0.2 x 13 shows "2.6" (not "2.6000001") and 12345678 shows "12345680". -0 shows "0"; a value that is
// not a number or infinite shows "0".
#include <string>

namespace game {

std::string NumberText(double value);

}  // namespace game
