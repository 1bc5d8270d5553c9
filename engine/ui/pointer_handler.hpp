#pragma once
// Raw pointer callbacks for UI elements (buttons, sliders, on-screen joysticks). The UI system finds
// the topmost raycast target under the pointer and delivers to every enabled IPointerHandler component
// on the nearest object at or above it that has one:
//   OnPointerDown   - press; the pointer is then captured by that object until it is released
//   OnDrag          - every move while pressed, wherever the pointer is (even outside the rect)
//   OnPointerUp     - release, a Cancel, or focus loss (data.cancelled tells the last two apart)
//   OnPointerClick  - release over the same object that was pressed, not cancelled
//   OnPointerEnter / OnPointerExit - hover; the mouse as it moves, a touch from press to release.
//     Sent to every object along the hovered chain (the hit object and its ancestors) that it enters
//     or leaves. An object switched off (or hidden with its panel) while hovered counts as left: its
//     enabled handlers get the exit at the next hover update (the same release, or the next frame).
// An object inside a dragging container (a button in a scroll view) keeps the press until the pointer
// moves more than UISystem::dragThreshold pixels; then the nearest ancestor whose handler returns true
// from ReceivesDrag() takes the drag (it gets OnPointerDown then OnDrag) and no click follows.
#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

struct PointerData {
    int pointerId = 0;
    Vec2 position{};        // window pixels, top-left origin
    Vec2 pressPosition{};   // where the press began, window pixels
    Vec2 canvasPosition{};  // in the canvas units of the receiving element's canvas
    UIRect rect;            // the receiving element's rect, canvas units
    bool cancelled = false;
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
    virtual void OnPointerEnter(const PointerData&) {}
    virtual void OnPointerExit(const PointerData&) {}
    virtual bool ReceivesDrag() const { return false; }
};

}  // namespace engine
