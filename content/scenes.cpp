/*
 * Assembles the lobby and the stage out of builders that each add one part to the world. Both ask
 * for the shared templates first and then add camera, ground and touch controls; the lobby also
 * brings the long-lived services and the run manager, while the stage adds auto-targeting.
 */
#include "content/scenes.hpp"

#include "content/game_templates.hpp"
#include "content/ground_art.hpp"
#include "content/run_manager_content.hpp"
#include "content/touch_controls.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/follow_camera.hpp"
#include "game/core/in_game_camera_follow_locator.hpp"
#include "game/core/localization_manager.hpp"
#include "game/core/player_base_stats.hpp"
#include "game/core/transparency_sort_setup.hpp"
#include "game/player/auto_targeting_system.hpp"

namespace content {
namespace {

void Camera(engine::World& w, float size, bool locator) {
    engine::GameObject* cam = w.CreateObject("FollowCamera");
    // Half the view height, so a size of 6 shows 12 world units from top to bottom.
    cam->AddComponent<engine::FollowCamera>()->orthographicSize = size;
    if (locator) cam->AddComponent<game::InGameCameraFollowLocator>();
    w.CreateObject("TransparencySortSetup")->AddComponent<game::TransparencySortSetup>();
}

// The services that live for the whole process; later copies (a lobby loaded again) remove themselves.
void PersistentServices(engine::World& w) {
    auto* loc = w.CreateObject("LocalizationManager")->AddComponent<game::LocalizationManager>();
    // Points at the one shared stats object, so the manager does not own it.
    loc->PBS = &game::PlayerBaseStats::Shared();
}

}  // namespace

void BuildLobbyScene(engine::World& w) {
    const GameTemplates& t = Templates(w);
    PersistentServices(w);
    Camera(w, 6.f, false);
    BuildLobbyGround(w);
    BuildRunManager(w, {t.characters, t.healPopUp});
    BuildTouchControls(w);
}

void BuildStageScene(engine::World& w) {
    Templates(w);
    Camera(w, 6.f, true);
    BuildStageGround(w);
    w.CreateObject("AutoTargetingSystem")->AddComponent<game::AutoTargetingSystem>();
    BuildTouchControls(w);
}

}  // namespace content
