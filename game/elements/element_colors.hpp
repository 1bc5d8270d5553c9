#pragma once
// The one element -> colour switch. Components that tint by element (the swirl, the shrine, the
// damage number) each author their own seven colours under the same names, undrilColor to
// sylvarColor; what an unauthored colour looks like stays with each component's defaults.
// Physical, Null and any other value are white everywhere.
#include "engine/core/math.hpp"
#include "game/combat/element_type.hpp"

namespace game {

template <class Palette>
engine::Color ElementColorOf(const Palette& p, ElementType element) {
    switch (element) {
        case ElementType::Undril: return p.undrilColor;
        case ElementType::Fyrel: return p.fyrelColor;
        case ElementType::Glacil: return p.glacilColor;
        case ElementType::Voltic: return p.volticColor;
        case ElementType::Terral: return p.terralColor;
        case ElementType::Zephal: return p.zephalColor;
        case ElementType::Sylvar: return p.sylvarColor;
        default: return engine::Color::White();
    }
}

// Authors the seven colours, undrilColor to sylvarColor, each from colorOf(element).
template <class Palette, class ColorOf>
void SetElementColors(Palette& p, ColorOf&& colorOf) {
    p.undrilColor = colorOf(ElementType::Undril);
    p.fyrelColor = colorOf(ElementType::Fyrel);
    p.glacilColor = colorOf(ElementType::Glacil);
    p.volticColor = colorOf(ElementType::Voltic);
    p.terralColor = colorOf(ElementType::Terral);
    p.zephalColor = colorOf(ElementType::Zephal);
    p.sylvarColor = colorOf(ElementType::Sylvar);
}

}  // namespace game
