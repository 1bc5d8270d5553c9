#include "content/scenes/scenes.hpp"

#include <algorithm>

#include "content/scenes/stage_drops.hpp"
#include "content/scenes/stage_enemies.hpp"
#include "content/scenes/stage_effects.hpp"
#include "content/templates/element_effects.hpp"
#include "content/templates/audio_services.hpp"
#include "content/templates/enemies.hpp"
#include "content/templates/game_templates.hpp"
#include "content/scenes/lobby_room.hpp"
#include "content/scenes/stage_shrines.hpp"
#include "content/ui/lobby_panels.hpp"
#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "content/art/ground_art.hpp"
#include "content/ui/run_manager_content.hpp"
#include "content/ui/title_screen.hpp"
#include "content/ui/touch_controls.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/tween/tweens.hpp"
#include "game/camera/in_game_camera_follow_locator.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/camera/transparency_sort_setup.hpp"
#include "game/services.hpp"

namespace content {
namespace {

// Half the view height in world units: a 720-pixel-high window shows 64 pixels a unit, four screen
// pixels for every pixel of the 16-pixel tiles, so the pixel art stays crisp.
constexpr float kCameraSize = 5.625f;

void Camera(engine::World& w, float size, bool locator) {
    engine::GameObject* cam = w.CreateObject("FollowCamera");
    cam->AddComponent<engine::FollowCamera>()->orthographicSize = size;
    if (locator) cam->AddComponent<game::InGameCameraFollowLocator>();
    w.CreateObject("TransparencySortSetup")->AddComponent<game::TransparencySortSetup>();
}

// The services that live for the whole process; later copies (a lobby loaded again) remove themselves.
void PersistentServices(engine::World& w) {
    auto* loc = w.CreateObject("LocalizationManager")->AddComponent<game::LocalizationManager>();
    loc->PBS = &game::SharedStats();
    BuildAudioServices(w);
}

// The stage's effect pools: damage numbers and reaction labels, made up front for a late-run crowd in
// the sizes assets/elements.json gives, so a fight never makes one while it runs; with room for their
// tweens besides the run's own.
void EffectPools(engine::World& w, const GameTemplates& t) {
    const ElementEffectsTable& sizes = ElementEffectsTable::Shipped();
    const TweenRoom room = StageTweenRoom(sizes, size_t(std::max(sizes.damageTextPool, 0)),
                                          size_t(std::max(sizes.interactionTextPool, 0)), 0);
    engine::Tweens::SetCapacity(room.tweens, room.sequences);
    auto* pools = w.CreateObject("PoolManager")->AddComponent<game::PoolManager>();
    pools->pools = {{game::names::kDamageTextPool, t.damagePopUp, sizes.damageTextPool},
                    {game::names::kInteractionTextPool, t.interactionPopUp, sizes.interactionTextPool}};
    AddStageEffectPools(w, *pools);
    AddEnemyArrowPools(w, *pools);
}

// A short line of help at the top of the lobby for a first-time player. It stays above the lobby's
// panels (whose tops are 80 units down), so an open panel never cuts its text in half.
void LobbyHint(engine::World& w) {
    engine::GameObject* canvas = ui::Canvas(w, "LobbyHint", 5);
    engine::Image* plate = ui::Panel(canvas, "Plate", ui::kTop, {0, -14}, {1500, 62}, ui::palette::kPanel,
                                     ui::RoundedSprite());
    plate->raycastTarget = false;
    Localize(ui::Text(plate->gameObject(), "Title", ui::kCenter, {0, 0}, {1460, 58}, "", 32), "Lobby-Hint");
}

}  // namespace

void BuildLobbyScene(engine::World& w) {
    const GameTemplates& t = Templates(w);
    // The run manager first: it loads the save when it wakes, before the services read their settings.
    BuildRunManager(w, {t.characters, t.healPopUp});
    PersistentServices(w);
    Camera(w, kCameraSize, false);
    BuildLobbyGround(w);
    const LobbyPanels lobby = BuildLobbyRoom(w);
    BuildTouchControls(w);
    LobbyHint(w);
    ConnectLobbyToTitle(lobby, BuildTitleScreen(w, {lobby.powerUpPanel, lobby.characterPanel}));
}

void BuildStageScene(engine::World& w) {
    const GameTemplates& t = Templates(w);
    Camera(w, kCameraSize, true);
    EffectPools(w, t);
    BuildStageGround(w);
    BuildStageDrops(w);
    BuildStageEnemies(w);
    BuildCharacterUnlocker(w);
    BuildStageShrines(w);
    BuildTouchControls(w);
}

}  // namespace content
