#pragma once
// What the two on-screen sticks share: a floating stick on a background area. A press puts the stick's
// centre under the pointer; dragging moves the knob up to the background's radius (half its width) and
// gives an input vector of length at most 1, with no dead zone; a release puts the knob back.
//
// One pointer owns a held stick: the first that pressed it. Other pointers pressing, dragging or
// releasing over it change nothing, so a second finger cannot re-centre or let go of it. A cancelled
// press, losing window focus and switching the stick off all release it, so the character never keeps
// walking on a stick nobody holds.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
class Input;
}

namespace game {

class VirtualJoystick : public engine::Component, public engine::IPointerHandler {
public:
    engine::Ref<engine::RectTransform> joystickRect;  // the knob that moves; the stick's own rect unless authored
    engine::Vec2 inputVector{};                       // length at most 1; (0, 0) at rest
    engine::Vec2 defaultPosition{};                   // the knob's resting anchored position
    engine::Vec2 initialPosition{};                   // the centre of the current touch, background-local
    engine::Ref<engine::RectTransform> backgroundRect;  // its width sets the radius

    engine::Vec2 GetInputVector() const { return inputVector; }
    bool isHeld() const { return held_; }
    int heldPointer() const { return pointer_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerData& data) override;
    void OnDrag(const engine::PointerData& data) override;
    void OnPointerUp(const engine::PointerData& data) override;

protected:
    // After every change of inputVector.
    virtual void InputChanged() {}

private:
    // The pointer in backgroundRect's local coordinates (relative to its pivot); false when it cannot be
    // converted (no background, a collapsed scale).
    bool ToBackgroundLocal(const engine::PointerData& data, engine::Vec2& local) const;
    void Release();

    bool held_ = false;
    int pointer_ = 0;
    bool warnedBadWidth_ = false;
    engine::Input* input_ = nullptr;  // cached on the first frame, for the focus check
};

}  // namespace game
