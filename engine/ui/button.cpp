/*
 * Pointer handlers and enable hooks only update the pressed and hovered flags, and ApplyTint then
 * works the tint out afresh from all the flags.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Forgetting the press here means a button switched off and on again mid-press does not come
    // back in pressedColor.
    if (!on) pressed_ = false;
    ApplyTint();
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    for (const OperationBinding& b : onClickBindings) b.Call();
    onClick.Raise();
}

void Button::ApplyTint() {
    Image* img = targetGraphic.Get();
    if (!img) return;
    // First match wins: a press dragged off the button shows normalColor, and pressedColor again
    // on return.
    if (!interactable_) img->SetTint(disabledColor);
    else if (pressed_ && hovered_) img->SetTint(pressedColor);
    else if (hovered_) img->SetTint(highlightedColor);
    else img->SetTint(normalColor);
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerData&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerData& d) {
    if (!d.cancelled) Click();
}

void Button::OnPointerEnter(const PointerData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerData&) {
    hovered_ = false;
    ApplyTint();
}

}  // namespace engine
