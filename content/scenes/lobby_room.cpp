#include "content/scenes/lobby_room.hpp"

#include "content/templates/interactables.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "game/interactables/craft_bench.hpp"
#include "game/menus/start_scene_ui_behaviour.hpp"

namespace content {
namespace {

// The view is 20 x 11.25 units around the origin. The character's feet stay inside these bounds, so
// its whole body stays on screen; the back wall runs at the foot of the pillars and the gate.
constexpr float kLeft = -9.4f, kRight = 9.4f, kBottom = -5.3f, kTop = 1.7f;
constexpr float kThickness = 1.f;

// The bench stands in the open floor below the spawn, clear of the title's button column (top left)
// and of both sticks; the gate closes the carpet at the back.
const engine::Vec3 kBenchPosition{-2.5f, -3.6f, 0};
const engine::Vec3 kGatePosition{0, 0.35f, 0};

void Wall(engine::World& w, engine::GameObject* parent, const char* name, engine::Vec2 centre, engine::Vec2 size) {
    engine::GameObject* wall = w.CreateObject(name, parent);
    wall->transform().SetLocalPosition({centre.x, centre.y, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

void Walls(engine::World& w) {
    engine::GameObject* walls = w.CreateObject("Walls");
    const float width = kRight - kLeft + 2 * kThickness, height = kTop - kBottom + 2 * kThickness;
    Wall(w, walls, "WallTop", {0, kTop + kThickness / 2}, {width, kThickness});
    Wall(w, walls, "WallBottom", {0, kBottom - kThickness / 2}, {width, kThickness});
    Wall(w, walls, "WallLeft", {kLeft - kThickness / 2, (kTop + kBottom) / 2}, {kThickness, height});
    Wall(w, walls, "WallRight", {kRight + kThickness / 2, (kTop + kBottom) / 2}, {kThickness, height});
}

void CloseBy(engine::Button* close, engine::GameObject* panel, game::StartSceneUIBehaviour* title,
             const char* operation) {
    if (!close || !panel) return;
    if (title) {
        ui::OnClick(close, title->gameObject(), operation);
        return;
    }
    engine::Ref<engine::GameObject> target = panel;
    close->onClick.Subscribe([target] {
        if (engine::GameObject* p = target.Get()) p->SetActive(false);
        engine::Time::SetTimeScale(1);
    });
}

}  // namespace

void ConnectLobbyToTitle(const LobbyPanels& panels, game::StartSceneUIBehaviour* title) {
    CloseBy(panels.closePowerUpButton, panels.powerUpPanel, title, "ClosePowerUpPanel");
    CloseBy(panels.closeCharacterButton, panels.characterPanel, title, "CloseCharacterPanel");
    if (auto* bench = engine::world().FindObjectOfType<game::CraftBench>(); bench && title)
        bench->otherLobbyPanels = {title->settingPanel, title->creditsPanel, title->characterPanel,
                                   title->contactUsPanel};
}

LobbyPanels BuildLobbyRoom(engine::World& w) {
    Walls(w);
    LobbyPanels panels = BuildLobbyPanels(w);
    BuildCraftBench(w, kBenchPosition, panels.powerUpPanel);
    BuildTheGate(w, kGatePosition);
    return panels;
}

}  // namespace content
