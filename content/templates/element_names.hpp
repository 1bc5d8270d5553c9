#pragma once
// The elements as the data files name them, in the order of game::ElementType.
#include <array>
#include <string_view>

namespace content {

inline constexpr std::array<std::string_view, 8> kElementNames{"Physical", "Undril", "Fyrel",  "Glacil",
                                                               "Voltic",   "Terral", "Zephal", "Sylvar"};
// The same with the enemies' "Null" (no aura) after them.
inline constexpr std::array<std::string_view, 9> kAuraNames{"Physical", "Undril", "Fyrel",  "Glacil", "Voltic",
                                                            "Terral",   "Zephal", "Sylvar", "Null"};

}  // namespace content
