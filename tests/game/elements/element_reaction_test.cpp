// The reaction table on its own: every (aura, hit) pair of the nine elements, against the list of
// pairs that react, so a row that goes missing or a pair that reacts by accident both show up.
#include <gtest/gtest.h>

#include <string>

#include "game/combat/element_reaction.hpp"

namespace {

using game::ElementReaction;
using game::ElementType;
using game::LookUpReaction;
using game::ReactionOutcome;
using E = ElementType;
using R = ElementReaction;

// One expected result. The order matters: aura is the element already on the enemy and hit the one
// that lands, so Fyrel on a Glacil aura melts with factor 2 but Glacil on a Fyrel aura with 1.5.
struct Row {
    E aura, hit;
    R reaction;
    float factor;
};

// The pairs that react; every other pair of the 81 reacts with nothing.
const Row kReacting[] = {
    {E::Glacil, E::Undril, R::Frozen, 1},          {E::Undril, E::Glacil, R::Frozen, 1},
    {E::Fyrel, E::Glacil, R::Melt, 1.5f},          {E::Glacil, E::Fyrel, R::Melt, 2},
    {E::Undril, E::Fyrel, R::Vaporize, 1.5f},      {E::Fyrel, E::Undril, R::Vaporize, 2},
    {E::Undril, E::Zephal, R::Swirl, 1},           {E::Fyrel, E::Zephal, R::Swirl, 1},
    {E::Glacil, E::Zephal, R::Swirl, 1},           {E::Voltic, E::Zephal, R::Swirl, 1},
    {E::Fyrel, E::Voltic, R::Overloaded, 1},       {E::Voltic, E::Fyrel, R::Overloaded, 1},
    {E::Glacil, E::Voltic, R::Superconduct, 1},    {E::Voltic, E::Glacil, R::Superconduct, 1},
    {E::Undril, E::Voltic, R::VolticCharged, 1},   {E::Voltic, E::Undril, R::VolticCharged, 1},
};

// Makes failure messages readable. The names must stay in the order of the enum, and the value
// must lie within 0 to 8 because it indexes the array directly.
std::string Name(E e) {
    static const char* kNames[] = {"Physical", "Undril", "Fyrel", "Glacil", "Voltic", "Terral", "Zephal", "Sylvar", "Null"};
    return kNames[static_cast<int>(e)];
}

// Goes through all 9 x 9 combinations by number, so pairs with Physical, Null or twice the same
// element are covered without being listed.
TEST(ElementReactionTable, EveryPairReactsAsListedAndNoOtherDoes) {
    for (int a = 0; a <= 8; ++a)
        for (int h = 0; h <= 8; ++h) {
            const E aura = static_cast<E>(a), hit = static_cast<E>(h);
            // Starts as the outcome for no reaction and is replaced when a row matches. An Undril
            // aura hit by Fyrel finds Vaporize with 1.5, while Terral on Terral finds no row and
            // keeps the default.
            ReactionOutcome expected;
            for (const Row& r : kReacting)
                if (r.aura == aura && r.hit == hit) expected = {r.reaction, r.factor};
            EXPECT_EQ(LookUpReaction(aura, hit, false), expected) << Name(aura) << " aura, " << Name(hit) << " hit";
        }
}

// The third argument is freeze immunity. It must turn Frozen into the empty outcome in both orders
// and leave the factor of the other reactions alone.
TEST(ElementReactionTable, AnEnemyThatCannotFreezeOnlyLosesTheFreezePair) {
    EXPECT_EQ(LookUpReaction(E::Glacil, E::Undril, true), ReactionOutcome{});
    EXPECT_EQ(LookUpReaction(E::Undril, E::Glacil, true), ReactionOutcome{});
    EXPECT_EQ(LookUpReaction(E::Glacil, E::Fyrel, true), (ReactionOutcome{R::Melt, 2}));
    EXPECT_EQ(LookUpReaction(E::Undril, E::Voltic, true), (ReactionOutcome{R::VolticCharged, 1}));
}

TEST(ElementReactionTable, OnlyTheEffectReactionsWaitOutACooldown) {
    for (R r : {R::Frozen, R::Melt, R::Vaporize, R::None}) EXPECT_FALSE(game::HasReactionCooldown(r));
    for (R r : {R::Swirl, R::Overloaded, R::Superconduct, R::VolticCharged}) EXPECT_TRUE(game::HasReactionCooldown(r));
}

// Two separate questions are asked of a hit: whether it is looked at for auras at all, and whether
// its element then stays. Terral and Zephal answer yes to the first and no to the second.
TEST(ElementReactionTable, WhichHitsLeaveAnAuraOnABareEnemy) {
    // Physical and Null never reach the aura step; Terral and Zephal leave nothing behind.
    const struct {
        E hit;
        bool step, sticks;
    } cases[] = {
        {E::Physical, false, false}, {E::Null, false, false}, {E::Terral, true, false}, {E::Zephal, true, false},
        {E::Undril, true, true},     {E::Fyrel, true, true},  {E::Glacil, true, true},  {E::Voltic, true, true},
        {E::Sylvar, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::HasAuraStep(c.hit), c.step) << Name(c.hit);
        EXPECT_EQ(game::SticksAsAura(c.hit), c.sticks) << Name(c.hit);
    }
    EXPECT_TRUE(game::HasElementIcon(E::Sylvar));
    EXPECT_FALSE(game::HasElementIcon(E::Null));
}

// Passing a table must replace the built-in pairs completely, and immunity must follow the
// reaction found and not the elements: Frozen is placed on Sylvar and Zephal, a pair that does not
// react otherwise, and still has to vanish.
TEST(ElementReactionTable, ALoadedTableDecidesThePairsAndFreezeImmunityStillHoldsWherever) {
    game::ReactionTable t;  // nothing reacts
    // The aura is the first index and the hit the second. Swapped indices would put the reaction
    // on the opposite pair.
    t.pairs[game::ElementIndex(E::Terral)][game::ElementIndex(E::Fyrel)] = {R::Melt, 3};
    t.pairs[game::ElementIndex(E::Sylvar)][game::ElementIndex(E::Zephal)] = {R::Frozen, 1};
    const struct {
        E aura, hit;
        bool immune;
        ReactionOutcome expected;
    } cases[] = {
        {E::Terral, E::Fyrel, false, {R::Melt, 3}},
        {E::Terral, E::Fyrel, true, {R::Melt, 3}},
        {E::Sylvar, E::Zephal, false, {R::Frozen, 1}},
        {E::Sylvar, E::Zephal, true, {}},
        {E::Glacil, E::Fyrel, false, {}},  // a built-in pair the table leaves out
        {E::Terral, E::Terral, false, {}},
        {E::Physical, E::Fyrel, false, {}},
        {static_cast<E>(42), E::Fyrel, false, {}},  // no row for values outside the enum
    };
    // The aura is printed as a number because one case uses 42, which would read past the end of
    // the array in Name. The hits are all real elements.
    for (const auto& c : cases)
        EXPECT_EQ(LookUpReaction(c.aura, c.hit, c.immune, t), c.expected)
            << static_cast<int>(c.aura) << " aura, " << Name(c.hit) << " hit, immune " << c.immune;
    // Without the fourth argument the lookup uses the built-in table, so the pair that t leaves
    // out still melts here.
    EXPECT_EQ(LookUpReaction(E::Glacil, E::Fyrel, false), (ReactionOutcome{R::Melt, 2}));  // the built-in one
}

}  // namespace
