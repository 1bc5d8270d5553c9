#pragma once
// Draws a sprite at its object's transform. Draw order: sorting layer, then order in layer, then the
// custom sort axis (0, 1, 0): a sprite that stands higher (larger y) is drawn behind.
#include "engine/core/component.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class RenderSystem;

// How a renderer draws its sprite, swapped as a whole: a white hit flash is
// `sr->material = {Color::White(), false, SpriteVariant::WhiteSilhouette};`, and back with `= {}`.
struct SpriteMaterial {
    Color tint = Color::White();  // multiplies the renderer's colour (which tweens and clips animate)
    bool additive = false;        // glows: drawn with additive blending (and feeds the bloom)
    SpriteVariant variant = SpriteVariant::Normal;
    bool operator==(const SpriteMaterial&) const = default;
};

class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    SpriteRef sprite;
    Color color = Color::White();  // tint; color.a is the sprite's alpha
    bool flipX = false;            // mirrors the sprite about its pivot
    bool flipY = false;
    int sortingLayer = 0;  // see RenderSystem::SortingLayer
    int sortingOrder = 0;
    SpriteMaterial material;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    // Registration with the render system; a copy (instantiate) starts unregistered.
    RuntimeOnly<int> slot_ = -1;
    RuntimeOnly<RenderSystem*> system_ = nullptr;
};

}  // namespace engine
