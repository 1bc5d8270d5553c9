#pragma once
// The elements that attacks, skills, auras and enemies carry. Values 0 to 7 index the element sprite
// arrays (aura icons, skill cards, shrine hint), so the numbers are part of the authored data.
#include <array>
#include <cstddef>
#include <string_view>

namespace game {

enum class ElementType : int {
    Physical = 0,
    Undril = 1,
    Fyrel = 2,
    Glacil = 3,
    Voltic = 4,
    Terral = 5,
    Zephal = 6,
    Sylvar = 7,
    Null = 8,  // no aura
};

// Every ElementType value, Physical to Null: the size of a table indexed by element.
inline constexpr std::size_t kElementCount = 9;

// A table with one entry per ElementType value.
template <class T>
using PerElement = std::array<T, kElementCount>;

constexpr std::size_t ElementIndex(ElementType e) { return static_cast<std::size_t>(e); }

// The elements a skill, a shrine or a hit can carry besides Physical, in value order (Undril to Sylvar):
// the ones the equipped-skill panel counts and shows.
inline constexpr std::array<ElementType, 7> kSkillElements{ElementType::Undril, ElementType::Fyrel,
                                                           ElementType::Glacil, ElementType::Voltic,
                                                           ElementType::Terral, ElementType::Zephal,
                                                           ElementType::Sylvar};

// The elements as the data files, the texts' keys and the sprites' names spell them, by value.
inline constexpr PerElement<std::string_view> kElementTypeNames{"Physical", "Undril", "Fyrel",  "Glacil", "Voltic",
                                                                 "Terral",   "Zephal", "Sylvar", "Null"};

// The element's name; a value outside the enum reads as "Null".
constexpr std::string_view ElementName(ElementType e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kElementCount ? kElementTypeNames[i] : kElementTypeNames[ElementIndex(ElementType::Null)];
}

}  // namespace game
