#pragma once
// A clickable UI element. A click happens only when a press is released over the same button (press
// on one button and release on another clicks neither); a cancelled press never clicks. While not
// interactable it ignores presses and draws its target image with disabledColor. The look of the
// target image follows the state by tint: normal, highlighted (hovered), pressed, disabled.
// A click first calls the authored onClickBindings in order, then raises onClick.
#include <vector>

#include "engine/core/binding.hpp"
#include "engine/core/event.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/runtime_only.hpp"

namespace engine {

class Button : public ComponentT<Button>, public IPointerHandler {
public:

    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    std::vector<OperationBinding> onClickBindings;
    RuntimeOnly<Event<>> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }

    // What a click does (also for keyboard shortcuts and tests).
    void Click();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerData&) override;
    void OnPointerUp(const PointerData&) override;
    void OnPointerClick(const PointerData&) override;
    void OnPointerEnter(const PointerData&) override;
    void OnPointerExit(const PointerData&) override;

private:
    void ApplyTint();
    bool interactable_ = true;
    RuntimeOnly<bool> pressed_ = false;
    RuntimeOnly<bool> hovered_ = false;
};

}  // namespace engine
