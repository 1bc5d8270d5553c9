#pragma once
// Layout rectangle of a UI object. A UI object is an ordinary GameObject under a Canvas that carries a
// RectTransform; its rectangle is placed inside its parent's rectangle by anchors, pivot, anchored
// position and size delta:
//   anchor box   = parent rect min + [anchorMin, anchorMax] * parent size
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size * pivot + anchoredPosition
//   rect         = the size placed so that the pivot point sits at `pivot` (0..1 from the bottom-left)
// Canvas units have their origin at the canvas's bottom-left and y pointing up. The object's local
// scale (from its Transform) scales the rect about its pivot and everything below it.
//
// The anchored position is stored as the x, y of the Transform's local position, so a tween that moves
// the local position and one that moves the anchored position drive the same value.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime_only.hpp"

namespace engine {

class Canvas;
class Graphic;

// An axis-aligned rectangle; x, y is the bottom-left corner (y up) in canvas units.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const UIRect&) const = default;
};

// Where a rect ended up in its canvas, and the scale accumulated from the canvas down to it.
struct RectFrame {
    UIRect rect;
    Vec2 scale{1, 1};
};

// Canvas units to window pixels: pixel = (origin.x + x * scale, origin.y - y * scale).
struct CanvasMapping {
    Vec2 origin{};
    float scale = 1.f;
    Vec2 ToPixels(Vec2 canvas) const { return {origin.x + canvas.x * scale, origin.y - canvas.y * scale}; }
    Vec2 ToCanvas(Vec2 pixels) const {
        if (scale == 0.f) return {};
        return {(pixels.x - origin.x) / scale, (origin.y - pixels.y) / scale};
    }
    // The rect in pixels, with x, y its top-left corner (y down).
    UIRect ToPixels(const UIRect& r) const {
        return {origin.x + r.x * scale, origin.y - (r.y + r.height) * scale, r.width * scale, r.height * scale};
    }
};

class RectTransform : public ComponentT<RectTransform> {
public:

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // Descendants are drawn and hit only inside this rect (scroll view viewports).
    bool clipChildren = false;

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Anchors and pivot at one point, a fixed size and a position relative to that point.
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    // Stretches over the whole parent with the given insets (left, bottom) and (right, top).
    void Stretch(Vec2 insetMin = {}, Vec2 insetMax = {});
    // Sets the height of the rect (sizeDelta.y for anchors that do not stretch vertically), keeping the width.
    void SetHeight(float h) { sizeDelta.y = h; }

    // The frame of a child placed in its parent's frame.
    static RectFrame Layout(const RectFrame& parent, const RectTransform& child);

    // Computed on demand by walking up to the root canvas (null canvas: the object is not under one).
    RectFrame Frame() const;
    UIRect rect() const { return Frame().rect; }  // canvas units
    UIRect PixelRect() const;                     // window pixels, top-left origin
    Canvas* rootCanvas() const;

    // Graphics (images, labels) on this object register here while enabled, so drawing needs no lookups.
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    void AddGraphic(Graphic* g);
    void RemoveGraphic(Graphic* g);

    // Creates a UI object with a RectTransform under parent (or at the scene root).
    static RectTransform* CreateObject(std::string name, GameObject* parent);

private:
    // A copy registers its own graphics when enabled. Made with room for a few, also in a copy, so a
    // pooled object's graphic first switched on mid-fight (an enemy's aura icon) registers without allocating.
    struct GraphicList : std::vector<Graphic*> {
        GraphicList() { reserve(2); }
    };
    RuntimeOnly<GraphicList> graphics_;
};

}  // namespace engine
