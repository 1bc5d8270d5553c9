#pragma once
// The elements' look: one colour per element that reads at a glance on the meadow, the eight aura
// icons (indexed by the element's value, Physical to Sylvar), the reaction effects' frames and the
// lightning chain's flicker materials. Sprites are made once by name and found again afterwards.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "game/elements/element_colors.hpp"
#include "game/combat/element_type.hpp"

namespace content::element_art {

// The element's colour (Physical a light steel grey; Null white).
engine::Color ElementColor(game::ElementType element);

// Authors a tinting component's seven element colours (undrilColor to sylvarColor) from ElementColor.
template <class Palette>
void AuthorElementColors(Palette& p) {
    game::SetElementColors(p, ElementColor);
}

// Eight 16 x 16 icons, Physical (0) to Sylvar (7): a dark disc ringed in the element's colour with
// its symbol (blade, drop, flame, snowflake, bolt, stone, gust, leaf).
std::vector<engine::SpriteRef> AuraIcons();

// Effect animations, white or coloured frames for additive drawing:
std::vector<engine::SpriteRef> OverloadFrames();      // a magenta-orange blast
std::vector<engine::SpriteRef> SuperconductFrames();  // a violet-ice ring
std::vector<engine::SpriteRef> SwirlFrames();         // a white spiral, tinted per element by the swirl
std::vector<engine::SpriteRef> HitFlashFrames();      // a yellow-white spark
// The chain's flicker: four jagged bolts, stretched along the line.
std::vector<engine::LineMaterial> ChainMaterials();

}  // namespace content::element_art
