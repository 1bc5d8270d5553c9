/*
 * Awake looks the follow camera up once, and UpdateCameraFollowTarget later points it at the
 * object that owns the given transform; if either is missing, it only logs a warning.
 */
#include "game/camera/in_game_camera_follow_locator.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace game {

void InGameCameraFollowLocator::Awake() { followCamera_ = engine::world().FindObjectOfType<engine::FollowCamera>(); }

void InGameCameraFollowLocator::UpdateCameraFollowTarget(engine::Transform* newTarget) {
    engine::FollowCamera* cam = followCamera_.Get();
    if (!cam || !newTarget) {
        engine::log::Warning("Follow camera or new target not found; the camera keeps its target.");
        return;
    }
    cam->SetFollow(newTarget->gameObject());
}

}  // namespace game
