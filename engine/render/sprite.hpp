#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites are made from
// our own pixel-art grids or drawn shapes at load (see sprite_art.hpp) and shared by handle.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/math.hpp"

namespace engine {

struct Sprite {
    std::string name;
    SDL_Texture* texture = nullptr;  // null when no renderer exists (logic-only tests)
    SDL_Rect rect{0, 0, 0, 0};       // pixels within the texture
    Vec2 pivot{0.5f, 0.5f};          // 0..1 from the bottom-left of the rect
    float pixelsPerUnit = 16.f;
    // Every pixel fully opaque (ground tiles): drawn without blending, which the software renderer
    // does several times faster.
    bool opaque = false;
    Vec2 SizeInUnits() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
