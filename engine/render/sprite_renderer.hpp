#pragma once
// Draws a sprite at its object's transform. Draw order: sorting layer, then order in layer, then the
// custom sort axis (0, 1, 0): a sprite that stands higher (larger y) is drawn behind.
#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class RenderSystem;

class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    SpriteRenderer() = default;
    // A copy (instantiate) is a fresh renderer: registration with the render system is not copied.
    SpriteRenderer(const SpriteRenderer& o);

    SpriteRef sprite;
    Color color = Color::White();  // tint; color.a is the sprite's alpha
    bool flipX = false;            // mirrors the sprite about its pivot
    bool flipY = false;
    int sortingLayer = 0;  // see RenderSystem::SortingLayer
    int sortingOrder = 0;
    bool additive = false;  // glows: drawn with additive blending (and feeds the bloom)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    int slot_ = -1;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
