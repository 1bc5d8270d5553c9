#pragma once
// The elements as the data files name them, in the order of game::ElementType.
#include <array>
#include <string_view>

#include "game/combat/element_type.hpp"

namespace content {

// Physical to Sylvar: what an attack or a skill can carry.
inline constexpr std::array<std::string_view, 8> kElementNames = [] {
    std::array<std::string_view, 8> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = game::kElementTypeNames[i];
    return names;
}();
// The same with the enemies' "Null" (no aura) after them.
inline constexpr std::array<std::string_view, 9> kAuraNames = game::kElementTypeNames;

}  // namespace content
