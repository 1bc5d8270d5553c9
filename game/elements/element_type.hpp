#pragma once
// The elements that attacks, skills, auras and enemies carry. Values 0 to 7 index the element sprite
// arrays (aura icons, skill cards, shrine hint), so the numbers are part of the authored data.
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

}  // namespace game
