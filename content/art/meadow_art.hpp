#pragma once
// The meadow's pixel art, shared by the stage and the engine showcase: grass and path tiles, trees,
// rocks, soft shadows and glows. Each painter makes a fresh image; callers turn them into sprites.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/sprite_art.hpp"

namespace content::meadow {

// A deterministic speckle so neighbouring tiles differ without a random source.
uint32_t Hash(int x, int y, int salt);
engine::PixelImage GrassTile(int variant);  // 16 x 16; variant 3 carries a few flowers
engine::PixelImage PathTile();              // 16 x 16
engine::PixelImage Tree();                  // 48 x 64, trunk at the bottom middle
engine::PixelImage Rock();                  // 24 x 16
engine::PixelImage Shadow();                // 20 x 8
engine::PixelImage Glow(engine::Color color);  // 64 x 64 radial falloff

}  // namespace content::meadow
