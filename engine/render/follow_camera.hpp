#pragma once
// The follow camera rig: points the render system's camera at a target and sets its framing. The rig
// is a scene object; the camera itself belongs to the render system.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

class FollowCamera : public ComponentT<FollowCamera> {
public:
    float orthographicSize = 5.f;
    Ref<GameObject> follow;

    void OnEnable() override;
    void SetFollow(GameObject* target);
};

}  // namespace engine
