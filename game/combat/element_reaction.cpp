#include "game/combat/element_reaction.hpp"

namespace game {

namespace {
using E = ElementType;
using R = ElementReaction;

ReactionTable MakeBuiltIn() {
    ReactionTable t;
    auto set = [&t](E aura, E hit, R r, float factor = 1) { t.pairs[ElementIndex(aura)][ElementIndex(hit)] = {r, factor}; };
    set(E::Glacil, E::Undril, R::Frozen);
    set(E::Undril, E::Glacil, R::Frozen);
    // The element that lands on the other doubles it; the one landed on by its opposite adds half.
    set(E::Fyrel, E::Glacil, R::Melt, 1.5f);
    set(E::Glacil, E::Fyrel, R::Melt, 2);
    set(E::Undril, E::Fyrel, R::Vaporize, 1.5f);
    set(E::Fyrel, E::Undril, R::Vaporize, 2);
    for (E aura : {E::Undril, E::Fyrel, E::Glacil, E::Voltic}) set(aura, E::Zephal, R::Swirl);
    set(E::Fyrel, E::Voltic, R::Overloaded);
    set(E::Voltic, E::Fyrel, R::Overloaded);
    set(E::Glacil, E::Voltic, R::Superconduct);
    set(E::Voltic, E::Glacil, R::Superconduct);
    set(E::Undril, E::Voltic, R::VolticCharged);
    set(E::Voltic, E::Undril, R::VolticCharged);

    auto kind = [&t](R r, float cooldown, const char* key, engine::Color color) {
        t.kinds[ReactionIndex(r)] = {cooldown, key, color};
    };
    kind(R::Frozen, 0, "EI-Frozen", {0, 1, 1, 1});
    kind(R::Melt, 0, "EI-Melt", {1, 0, 0, 1});
    // Pure blue is too dark to read against the black ring; this one still reads as water.
    kind(R::Vaporize, 0, "EI-Vaporize", {0.3f, 0.55f, 1.f, 1});
    kind(R::Swirl, 1, "EI-Swirl", {0, 1, 1, 1});
    kind(R::Overloaded, 1, "EI-Overload", {1, 0, 1, 1});
    kind(R::Superconduct, 1, "EI-Superconduct", {0.5f, 0.5f, 0.5f, 1});
    kind(R::VolticCharged, 1, "EI-VolticCharged", {1, 235 / 255.f, 4 / 255.f, 1});
    return t;
}
}  // namespace

ReactionTable ReactionTable::BuiltIn() { return MakeBuiltIn(); }

ReactionOutcome LookUpReaction(ElementType aura, ElementType hit, bool immuneToFrozen, const ReactionTable& table) {
    // Values outside the enum have no row; Physical and Null never reach the aura step.
    if (aura == hit || !HasAuraStep(aura) || !HasAuraStep(hit) || !HasElementIcon(aura) || !HasElementIcon(hit)) return {};
    const ReactionOutcome& outcome = table.At(aura, hit);
    if (outcome.reaction == R::Frozen && immuneToFrozen) return {};
    return outcome;
}

bool HasReactionCooldown(ElementReaction reaction) {
    switch (reaction) {
        case R::Swirl:
        case R::Overloaded:
        case R::Superconduct:
        case R::VolticCharged: return true;
        default: return false;
    }
}

const char* ReactionName(ElementReaction reaction) {
    const auto i = ReactionIndex(reaction);
    return i < kReactionCount ? kReactionNames[i] : "";
}

}  // namespace game
