/*
 * Turns pointer events over a background rect into a knob position and an input vector. A press
 * stores its local point as the centre and then runs the drag step, which measures the offset from
 * that centre, limits it to the radius and reports through InputChanged. Pointer up, focus loss
 * and disabling all end in Release, which zeroes the vector. held_ and pointer_ decide which
 * events count.
 */
#include "game/player/input/virtual_joystick.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace game {

void VirtualJoystick::Start() {
    if (!joystickRect) joystickRect = gameObject()->GetComponent<engine::RectTransform>();
    if (!backgroundRect) {
        engine::log::Warning("Joystick " + name() + " has no background rect; its own rect is used.");
        backgroundRect = gameObject()->GetComponent<engine::RectTransform>();
    }
    // Release puts the knob back here, so this has to be read while the knob is still at rest.
    if (auto* knob = joystickRect.Get()) defaultPosition = knob->anchoredPosition();
    input_ = engine::Input::Get();
}

void VirtualJoystick::Update() {
    // The UI releases captured pointers on focus loss too; this also covers a press that the UI never
    // routed back here (the stick's object changed hands mid-press).
    if (held_ && input_ && input_->FocusLostThisFrame()) Release();
}

void VirtualJoystick::OnDisable() {
    if (held_) Release();
}

bool VirtualJoystick::ToBackgroundLocal(const engine::PointerData& data, engine::Vec2& local) const {
    const engine::RectTransform* bg = backgroundRect.Get();
    if (!bg) return false;
    engine::RectFrame f = bg->Frame();
    if (f.scale.x == 0.f || f.scale.y == 0.f) return false;
    // The pivot in canvas coordinates. With a rect at x 100, width 200 and pivot 0.5 it lies at
    // 200; a pointer at 260 under a scale of 2 then gives a local x of 30.
    engine::Vec2 pivot{f.rect.x + f.rect.width * bg->pivot.x, f.rect.y + f.rect.height * bg->pivot.y};
    local = {(data.canvasPosition.x - pivot.x) / f.scale.x, (data.canvasPosition.y - pivot.y) / f.scale.y};
    return local.IsFinite();
}

void VirtualJoystick::OnPointerDown(const engine::PointerData& data) {
    if (held_ && data.pointerId != pointer_) return;  // the first pointer keeps the stick
    held_ = true;
    pointer_ = data.pointerId;
    engine::Vec2 local;
    if (ToBackgroundLocal(data, local)) {
        initialPosition = local;
        if (auto* knob = joystickRect.Get()) knob->SetAnchoredPosition(local);
    }
    // The centre has just moved under the pointer, so this gives a zero vector: a press alone does
    // not deflect the stick.
    OnDrag(data);
}

void VirtualJoystick::OnDrag(const engine::PointerData& data) {
    if (!held_ || data.pointerId != pointer_) return;
    engine::Vec2 local;
    if (!ToBackgroundLocal(data, local)) return;
    float radius = backgroundRect->sizeDelta.x * 0.5f;
    // The negated comparison also catches a NaN width, which a plain radius <= 0 test would let
    // through.
    if (!(radius > 0.f) || !std::isfinite(radius)) {
        // A zero width would divide by zero and send NaN to the character's velocity.
        if (!warnedBadWidth_) {
            engine::log::Warning("Joystick " + name() + " has a background width of " +
                                 std::to_string(backgroundRect->sizeDelta.x) + "; it gives no input.");
            warnedBadWidth_ = true;
        }
        inputVector = {};
        InputChanged();
        return;
    }
    engine::Vec2 offset = local - initialPosition;
    float length = offset.Length();
    // With a radius of 100, an offset of (150, 0) gives input (1, 0) and a knob 100 from the
    // centre; (50, 0) gives (0.5, 0). A zero length takes the other branch, so it is never divided
    // by.
    if (length > radius) {
        inputVector = offset / length;  // on the rim: a unit vector
        offset = inputVector * radius;
    } else {
        inputVector = offset / radius;
    }
    if (auto* knob = joystickRect.Get()) knob->SetAnchoredPosition(initialPosition + offset);
    InputChanged();
}

void VirtualJoystick::OnPointerUp(const engine::PointerData& data) {
    if (!held_ || data.pointerId != pointer_) return;
    Release();
}

void VirtualJoystick::Release() {
    held_ = false;
    inputVector = {};
    if (auto* knob = joystickRect.Get()) knob->SetAnchoredPosition(defaultPosition);
    // Called last, so an override sees the vector already zeroed.
    InputChanged();
}

}  // namespace game
