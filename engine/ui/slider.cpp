/*
 * Keeps a value within a range and mirrors it into the fill and handle anchors. Pointer input
 * becomes a normalized position, and each change runs through Set, which sanitizes, stores and
 * redraws.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

namespace engine {

float Slider::Sanitize(float v) const {
    if (std::isnan(v)) v = min_;
    // The limits may be given in reverse, and clamping needs them ordered.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) return;
    min_ = minValue;
    max_ = maxValue;
    SetValue(value_);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Avoids 0 / 0 on an empty range. A reversed one works: 2.5 between 10 and 0 gives 0.75.
    if (max_ == min_) return 0.f;
    return mathf::Clamp01((value_ - min_) / (max_ - min_));
}

bool Slider::Set(float v) {
    v = Sanitize(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    return changed;
}

void Slider::SetValue(float v) {
    // Raised after Set, so listeners find the value and visuals already updated.
    if (Set(v)) onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float v) { Set(v); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin.x = 0.f;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.Get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::FromPointer(const PointerData& d) {
    if (!interactable || d.rect.width <= 0.f) return;
    SetNormalizedValue((d.canvasPosition.x - d.rect.x) / d.rect.width);
}

void Slider::OnPointerDown(const PointerData& d) { FromPointer(d); }
void Slider::OnDrag(const PointerData& d) { FromPointer(d); }

}  // namespace engine
