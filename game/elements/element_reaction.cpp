/*
 * Decides what a hit does to an aura by testing the pairs in turn and returning at the first
 * match. BasicEnemy calls LookUpReaction, applies the cooldown and the factor itself, and passes
 * the text from ReactionName to its label code. Nothing is stored here, so equal arguments give
 * equal answers.
 */
#include "game/elements/element_reaction.hpp"

namespace game {

namespace {
using E = ElementType;

// True when {aura, hit} is {a, b} in either order.
bool Pair(E aura, E hit, E a, E b) { return (aura == a && hit == b) || (aura == b && hit == a); }
}  // namespace

ReactionOutcome LookUpReaction(ElementType aura, ElementType hit, bool immuneToFrozen) {
    if (aura == hit || !HasAuraStep(aura) || !HasAuraStep(hit)) return {};
    // An enemy immune to freezing gets None here, and BasicEnemy then leaves its aura as it was.
    if (Pair(aura, hit, E::Glacil, E::Undril))
        return immuneToFrozen ? ReactionOutcome{} : ReactionOutcome{ElementReaction::Frozen, 1};
    // The element that lands on the other doubles it; the one landed on by its opposite adds half.
    if (aura == E::Fyrel && hit == E::Glacil) return {ElementReaction::Melt, 1.5f};
    // A 15-point Fyrel hit here deals 30; a 15-point Glacil hit on Fyrel comes to 22.5, which the
    // enemy rounds half to even, to 22.
    if (aura == E::Glacil && hit == E::Fyrel) return {ElementReaction::Melt, 2};
    if (aura == E::Undril && hit == E::Fyrel) return {ElementReaction::Vaporize, 1.5f};
    if (aura == E::Fyrel && hit == E::Undril) return {ElementReaction::Vaporize, 2};
    // Order matters for this one: Zephal has to be the hit, and as an aura it matches no row.
    if (hit == E::Zephal && (aura == E::Undril || aura == E::Fyrel || aura == E::Glacil || aura == E::Voltic))
        return {ElementReaction::Swirl, 1};
    if (Pair(aura, hit, E::Fyrel, E::Voltic)) return {ElementReaction::Overloaded, 1};
    if (Pair(aura, hit, E::Glacil, E::Voltic)) return {ElementReaction::Superconduct, 1};
    if (Pair(aura, hit, E::Undril, E::Voltic)) return {ElementReaction::VolticCharged, 1};
    return {};
}

// BasicEnemy::CheckAndExecuteElementReaction picks the time stamp and cooldown for these same four
// kinds in its own switch, so the two lists must be changed together.
bool HasReactionCooldown(ElementReaction reaction) {
    switch (reaction) {
        case ElementReaction::Swirl:
        case ElementReaction::Overloaded:
        case ElementReaction::Superconduct:
        case ElementReaction::VolticCharged: return true;
        default: return false;
    }
}

// BasicEnemy::ShowElementInteractionPopUp compares these exact spellings; a changed one would
// match no branch there.
const char* ReactionName(ElementReaction reaction) {
    switch (reaction) {
        case ElementReaction::Frozen: return "Frozen";
        case ElementReaction::Melt: return "Melt";
        case ElementReaction::Vaporize: return "Vaporize";
        case ElementReaction::Swirl: return "Swirl";
        case ElementReaction::Overloaded: return "Overloaded";
        case ElementReaction::Superconduct: return "Superconduct";
        case ElementReaction::VolticCharged: return "VolticCharged";
        case ElementReaction::None: break;
    }
    // Reached for None and for values outside the enumerators; it is never null, so a std::string
    // can be built from it.
    return "";
}

}  // namespace game
