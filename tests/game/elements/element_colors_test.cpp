// The element tint each tinting component picks, and that the content authors one hue per element.
#include <gtest/gtest.h>

#include <array>

#include "content/art/element_art.hpp"
#include "game/elements/element_colors.hpp"
#include "game/elements/swirl_effect_attack.hpp"
#include "game/interactables/velkstone_behaviour.hpp"
#include "game/popups/damage_pop_up.hpp"

namespace {
using engine::Color;
using game::ElementType;

// The elements that have a colour of their own. Physical and Null are left out because the pickers
// answer white for them.
constexpr std::array<ElementType, 7> kTinted{ElementType::Undril, ElementType::Fyrel,  ElementType::Glacil,
                                             ElementType::Voltic, ElementType::Terral, ElementType::Zephal,
                                             ElementType::Sylvar};

// A distinct colour per element, so a swapped or missing case shows.
Color Marker(ElementType e) { return Color{0.1f * static_cast<float>(e), 0.5f, 0.25f, 1}; }

// The components name their getter differently, so the caller passes a lambda that does the
// picking. Palette must be default constructible and accepted by SetElementColors.
template <class Palette, class Pick>
void ExpectEachElementPicksItsOwn(const char* who, Pick pick) {
    Palette p;
    game::SetElementColors(p, Marker);
    // The markers differ in red only, from 0.1 for Undril to 0.7 for Sylvar, so two swapped
    // elements cannot compare equal. Their green of 0.5 keeps them all apart from white.
    for (ElementType e : kTinted) EXPECT_EQ(pick(p, e), Marker(e)) << who << " element " << static_cast<int>(e);
    // 42 lies outside the enum and stands for a value that no case handles; it must end in white
    // as well.
    for (ElementType e : {ElementType::Physical, ElementType::Null, static_cast<ElementType>(42)})
        EXPECT_EQ(pick(p, e), Color::White()) << who << " element " << static_cast<int>(e);
}

TEST(ElementColors, EveryTintingComponentPicksTheElementsOwnColourAndWhiteOtherwise) {
    ExpectEachElementPicksItsOwn<game::SwirlEffectAttack>(
        "swirl", [](const auto& p, ElementType e) { return p.GetElementColor(e); });
    ExpectEachElementPicksItsOwn<game::VelkstoneBehaviour>(
        "shrine", [](const auto& p, ElementType e) { return p.GetElementColor(e); });
    ExpectEachElementPicksItsOwn<game::DamagePopUp>(
        "damage number", [](const auto& p, ElementType e) { return p.GetColorByElementType(e); });
}

TEST(ElementColors, AuthoringGivesEachElementTheArtColour) {
    game::DamagePopUp pop;  // starts with every element colour clear
    content::element_art::AuthorElementColors(pop);
    for (ElementType e : kTinted) {
        EXPECT_EQ(pop.GetColorByElementType(e), content::element_art::ElementColor(e)) << static_cast<int>(e);
        // Equality alone would also hold if the art colour itself were clear, which would make the
        // number invisible.
        EXPECT_NE(pop.GetColorByElementType(e).a, 0.f) << static_cast<int>(e);
    }
}

}  // namespace
