#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging anywhere sets
// the value from the pointer's x within the slider's rect. The fill image's rect spans from the left
// to the value (its anchorMax.x is the normalized value) and the handle is anchored at the value.
// onValueChanged is raised when the value actually changes; SetValueWithoutNotify never raises it.
#include "engine/core/event.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/runtime_only.hpp"

namespace engine {

class Slider : public ComponentT<Slider>, public IPointerHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;
    bool interactable = true;
    RuntimeOnly<Event<float>> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Sets the range and clamps the value into it (notifying if that changes it).
    void SetRange(float minValue, float maxValue);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(t))); }

    void OnEnable() override;
    void OnPointerDown(const PointerData& d) override;
    void OnDrag(const PointerData& d) override;
    bool ReceivesDrag() const override { return true; }

private:
    bool Set(float v);
    float Sanitize(float v) const;
    void UpdateVisuals();
    void FromPointer(const PointerData& d);
    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
};

}  // namespace engine
