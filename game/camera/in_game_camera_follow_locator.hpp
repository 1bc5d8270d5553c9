#pragma once
// Knows the stage's follow camera; the run manager hands it each newly spawned character.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/follow_camera.hpp"

namespace game {

class InGameCameraFollowLocator : public engine::ComponentT<InGameCameraFollowLocator> {
public:
    void Awake() override;
    void UpdateCameraFollowTarget(engine::Transform* newTarget);

private:
    engine::Ref<engine::FollowCamera> followCamera_;
};

}  // namespace game
