/*
 * Scrolls by moving the content's anchored y, which is itself the stored offset. Wheel, drag and
 * height changes all end in SetScrollOffset, which clamps to the current range.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>

namespace engine {

void ScrollView::Awake() { Prepare(); }

void ScrollView::Prepare() {
    if (RectTransform* v = viewport.Get()) v->clipChildren = true;
    if (RectTransform* c = content.Get()) {
        c->anchorMin.y = c->anchorMax.y = 1.f;
        c->pivot.y = 1.f;
    }
}

void ScrollView::SetContentHeight(float height) {
    // Runs again here so that content assigned after Awake is also anchored to the top.
    Prepare();
    if (RectTransform* c = content.Get()) c->SetHeight(std::max(0.f, height));
    // Clamps the old offset to the new range: with a 200-unit viewport, shrinking to 300 pulls an
    // offset of 250 back to 100.
    SetScrollOffset(scrollOffset());
}

float ScrollView::contentHeight() const {
    RectTransform* c = content.Get();
    return c ? c->sizeDelta.y : 0.f;
}

float ScrollView::maxScrollOffset() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewport.Get();
    if (!c || !v) return 0.f;
    // Compared in the viewport's own units (its rect divided by the scale above it).
    RectFrame vf = v->Frame();
    float viewportHeight = vf.scale.y != 0.f ? vf.rect.height / vf.scale.y : 0.f;
    return std::max(0.f, c->sizeDelta.y - viewportHeight);
}

float ScrollView::scrollOffset() const {
    RectTransform* c = content.Get();
    return c ? c->anchoredPosition().y : 0.f;
}

void ScrollView::SetScrollOffset(float offset) {
    RectTransform* c = content.Get();
    if (!c) return;
    // std::clamp would let NaN through.
    if (std::isnan(offset)) offset = 0.f;
    Vec2 p = c->anchoredPosition();
    c->SetAnchoredPosition({p.x, std::clamp(offset, 0.f, maxScrollOffset())});
}

void ScrollView::Scroll(float notches) { SetScrollOffset(scrollOffset() - notches * scrollSensitivity); }

void ScrollView::OnPointerDown(const PointerData& d) {
    dragStart_ = d.canvasPosition;
    // Drags measure from this fixed start, so movement past either end does not accumulate.
    offsetAtDragStart_ = scrollOffset();
}

void ScrollView::OnDrag(const PointerData& d) {
    // Content follows the pointer: dragging up (canvas y grows) scrolls further down the list.
    SetScrollOffset(offsetAtDragStart_ + (d.canvasPosition.y - dragStart_.y));
}

}  // namespace engine
