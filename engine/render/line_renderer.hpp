#pragma once
// A straight line between two points, drawn with a swappable look: a sprite stretched along the line
// (its length along the line, its height across) or, without a sprite, a plain colour. Lightning
// chains flicker by swapping the material every few hundredths of a second.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class RenderSystem;

struct LineMaterial {
    SpriteRef sprite;              // null: a solid band of the colour
    Color color = Color::White();  // multiplies the sprite
    bool additive = false;
    bool operator==(const LineMaterial&) const = default;
};

class LineRenderer : public ComponentT<LineRenderer> {
public:

    LineMaterial material;
    Color color = Color::White();  // tint over the material (alpha fades the whole line)
    float width = 0.1f;            // world units across the line
    float widthMultiplier = 1.f;
    bool useWorldSpace = true;     // false: the points are in the object's local space
    int sortingLayer = 0;
    int sortingOrder = 0;

    int positionCount() const { return 2; }
    void SetPosition(int index, Vec3 p);  // index 0 or 1; others are ignored
    Vec3 GetPosition(int index) const;
    // The two ends in world space.
    Vec3 WorldStart() const;
    Vec3 WorldEnd() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    std::array<Vec3, 2> points_{};
    RuntimeOnly<int> slot_ = -1;  // registration with the render system; a copy starts unregistered
    RuntimeOnly<RenderSystem*> system_ = nullptr;
};

}  // namespace engine
