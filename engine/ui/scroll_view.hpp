#pragma once
// A vertically scrolling view. The viewport clips its descendants (drawn and hit only inside it); the
// content is top-anchored inside the viewport (ScrollView sets its anchors and pivot to the top), its
// height is set by code, and scrolling moves its anchored y between 0 (top) and content height -
// viewport height. Dragging moves the content with the pointer; the mouse wheel scrolls by
// scrollSensitivity canvas units per notch.
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class ScrollView : public ComponentT<ScrollView>, public IPointerHandler {
public:

    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    float scrollSensitivity = 40.f;

    // Height of the content rect, keeping its width.
    void SetContentHeight(float height);
    float contentHeight() const;
    // How far the content is scrolled down from the top (canvas units), clamped to the scroll range.
    float scrollOffset() const;
    void SetScrollOffset(float offset);
    float maxScrollOffset() const;
    // Mouse wheel: positive notches scroll up (towards the top).
    void Scroll(float notches);

    void Awake() override;
    void OnPointerDown(const PointerData& d) override;
    void OnDrag(const PointerData& d) override;
    bool ReceivesDrag() const override { return true; }

private:
    void Prepare();
    RuntimeOnly<Vec2> dragStart_;
    RuntimeOnly<float> offsetAtDragStart_ = 0.f;
};

}  // namespace engine
