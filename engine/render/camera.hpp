#pragma once
// The orthographic game camera: orthographicSize is half the view height in world units. It follows
// its target at step 8 of the frame; effects (shake) add an offset that does not move the rig.
#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class GameObject;

class Camera {
public:
    Vec3 position{0, 0, -10};
    float orthographicSize = 5.f;
    Ref<GameObject> followTarget;  // none: the camera stays where code put it
    Vec2 followOffset{};           // framing: where the target sits relative to the view centre
    Vec2 shakeOffset{};
    Color background = Color::Hex(0x1b1f2a);

    // Viewport in pixels (set by the render system from the window or headless surface size).
    Vec2 viewport{1280, 720};
    float PixelsPerUnit() const { return viewport.y / (2.f * std::max(orthographicSize, 1e-4f)); }
    Vec2 WorldToScreen(Vec3 world) const;   // pixels, origin top-left
    Vec3 ScreenToWorld(Vec2 screen) const;  // z = 0
    void Follow();                          // snaps to the target's x, y (keeps z)
};

}  // namespace engine
