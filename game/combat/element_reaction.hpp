#pragma once
// The reaction table of the element auras: what a hit of one element does to an enemy whose aura is
// another. Pure data, no state: the enemy keeps the aura, the cooldown stamps and the effects, and asks
// here which reaction (if any) a pair sets off and by what factor it multiplies the reacting hit.
//
// The table is authored in assets/elements.json ("reactions"); ReactionTable::BuiltIn() holds the same
// numbers for a missing or broken file and for worlds made without the content (tests). What a
// reaction does (freeze, thaw, spawn an effect, charge) stays code, chosen by the enum: a crowd reacts
// many times a frame, so the hit path indexes arrays and never compares names.
//
// Every pair works in either order of aura and hit; at most one reaction fires per hit. Freeze, melt
// and vaporize have no cooldown; swirl, overload, superconduct and the lightning charge each have one
// per enemy (kept by the enemy, seeded from the table).
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/math.hpp"
#include "game/combat/element_type.hpp"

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

// Every ElementReaction value, None to VolticCharged: the size of a table indexed by reaction.
inline constexpr std::size_t kReactionCount = 8;

template <class T>
using PerReaction = std::array<T, kReactionCount>;

constexpr std::size_t ReactionIndex(ElementReaction r) { return static_cast<std::size_t>(r); }

// The reactions as the data file and the log name them, by value ("" for None).
inline constexpr PerReaction<const char*> kReactionNames{"",      "Frozen",     "Melt",         "Vaporize",
                                                         "Swirl", "Overloaded", "Superconduct", "VolticCharged"};

struct ReactionOutcome {
    ElementReaction reaction = ElementReaction::None;
    float damageFactor = 1;  // on the reacting hit: melt 1.5 or 2, vaporize 1.5 or 2, else 1
    bool operator==(const ReactionOutcome&) const = default;
};

// What one reaction kind shows and how often it may fire on one enemy.
struct ReactionKind {
    float cooldown = 0;     // seconds of game time; only kinds with HasReactionCooldown use it
    std::string labelKey;   // localization key of the floating label ("EI-Melt")
    engine::Color labelColor = engine::Color::White();
};

struct ReactionTable {
    // [aura][hit]: the reaction and its factor on the reacting hit; None for a pair that does nothing.
    PerElement<PerElement<ReactionOutcome>> pairs{};
    PerReaction<ReactionKind> kinds{};

    const ReactionOutcome& At(ElementType aura, ElementType hit) const {
        return pairs[ElementIndex(aura)][ElementIndex(hit)];
    }
    const ReactionKind& Kind(ElementReaction r) const { return kinds[ReactionIndex(r)]; }

    // The shipped numbers, kept in code as the fallback of the data file; built at each call, so a
    // caller that keeps one asks its world's game data (Data().Table<&ReactionTable::BuiltIn>()).
    static ReactionTable BuiltIn();
};

// The reaction of a hit on an aura. Same element, Terral, Sylvar (as hit or aura), Zephal on a Sylvar
// or Terral aura, the freeze pair on an enemy that cannot freeze, and anything involving Physical or
// Null react with nothing (with the built-in table; the data file decides the rest).
ReactionOutcome LookUpReaction(ElementType aura, ElementType hit, bool immuneToFrozen,
                               const ReactionTable& table = ReactionTable::BuiltIn());

// Whether a reaction kind waits out a per-enemy cooldown before it can fire again. Fixed by what the
// enemy keeps: a stamp per kind for these four only.
bool HasReactionCooldown(ElementReaction reaction);

// The reaction's name as the data file and the log spell it: "Frozen", "Melt", "Vaporize", "Swirl",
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
