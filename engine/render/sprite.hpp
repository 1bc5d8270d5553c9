#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites are made from
// our own pixel-art grids or drawn shapes at load (see sprite_art.hpp) and shared by handle.
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/math.hpp"

namespace engine {

// Looks a sprite can be drawn in besides its own: a white silhouette (alpha kept; a hit flash, tinted
// by the colour it is drawn with) and greyscale (a greyed-out card). Each is made once per sprite strip
// from its pixels, the first time it is drawn (SpriteTexture in sprite_art.hpp).
enum class SpriteVariant : uint8_t { Normal, WhiteSilhouette, Greyscale };
inline constexpr int kSpriteVariantCount = 3;

struct Sprite {
    std::string name;
    SDL_Texture* texture = nullptr;  // null when no renderer exists (logic-only tests)
    SDL_Rect rect{0, 0, 0, 0};       // pixels within the texture
    Vec2 pivot{0.5f, 0.5f};          // 0..1 from the bottom-left of the rect
    float pixelsPerUnit = 16.f;
    // Every pixel fully opaque (ground tiles): drawn without blending, which the software renderer
    // does several times faster.
    bool opaque = false;
    // The strip this sprite was cut from by MakeSpriteFrames (-1: made by hand; its variants draw as
    // the normal look) and the variants' textures once made.
    int sheet = -1;
    int frame = 0;  // its place in that strip, first frame 0
    mutable SDL_Texture* variantTextures[kSpriteVariantCount] = {};
    // The strip mirrored left to right, per look, once a mirrored draw asked for it (MirroredSpriteTexture),
    // and where this sprite lies in it. Drawing a flipped sprite from it is a plain copy, which the
    // software renderer does several times faster than a flipped one.
    mutable SDL_Texture* mirroredTextures[kSpriteVariantCount] = {};
    SDL_Rect mirroredRect{0, 0, 0, 0};
    Vec2 SizeInUnits() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
