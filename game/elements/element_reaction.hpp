#pragma once
// The reaction table of the element auras: what a hit of one element does to an enemy whose aura is
// another. Pure rules, no state: the enemy keeps the aura, the cooldowns and the effects, and asks
// here which reaction (if any) a pair sets off and by what factor it multiplies the reacting hit.
//
// Every pair works in either order of aura and hit; at most one reaction fires per hit. Freeze, melt
// and vaporize have no cooldown; swirl, overload, superconduct and the lightning charge each have one
// per enemy (kept by the enemy).
#include "game/elements/element_type.hpp"

namespace game {

enum class ElementReaction : int {
    None = 0,
    Frozen,
    Melt,
    Vaporize,
    Swirl,
    Overloaded,
    Superconduct,
    VolticCharged,
};

struct ReactionOutcome {
    ElementReaction reaction = ElementReaction::None;
    float damageFactor = 1;  // on the reacting hit: melt 1.5 or 2, vaporize 1.5 or 2, else 1
    bool operator==(const ReactionOutcome&) const = default;
};

// The reaction of a hit on an aura. Same element, Terral, Sylvar (as hit or aura), Zephal on a Sylvar
// or Terral aura, the freeze pair on an enemy that cannot freeze, and anything involving Physical or
// Null react with nothing.
ReactionOutcome LookUpReaction(ElementType aura, ElementType hit, bool immuneToFrozen);

// Whether a reaction kind waits out a per-enemy cooldown before it can fire again.
bool HasReactionCooldown(ElementReaction reaction);

// The reaction's name as the floating label knows it: "Frozen", "Melt", "Vaporize", "Swirl",
// "Overloaded", "Superconduct", "VolticCharged"; empty for None.
const char* ReactionName(ElementReaction reaction);

// Whether a hit of this element goes through the aura step at all: Physical and Null never do.
inline bool HasAuraStep(ElementType hit) { return hit != ElementType::Physical && hit != ElementType::Null; }

// Whether a hit of this element becomes the aura of an enemy that has none. Terral and Zephal leave
// no trace on a bare enemy.
inline bool SticksAsAura(ElementType hit) {
    return hit == ElementType::Undril || hit == ElementType::Fyrel || hit == ElementType::Glacil ||
           hit == ElementType::Voltic || hit == ElementType::Sylvar;
}

// Values that index the eight-entry element sprite arrays (Physical to Sylvar).
inline bool HasElementIcon(ElementType e) {
    const int v = static_cast<int>(e);
    return v >= 0 && v <= static_cast<int>(ElementType::Sylvar);
}

}  // namespace game
