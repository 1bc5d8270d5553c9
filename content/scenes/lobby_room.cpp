#include "content/scenes/lobby_room.hpp"

#include "content/templates/interactables.hpp"
#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider2d.hpp"

namespace content {
namespace {

// The view is 20 x 11.25 units around the origin. The character's feet stay inside these bounds, so
// its whole body stays on screen; the back wall runs at the foot of the pillars and the gate.
constexpr float kLeft = -9.4f, kRight = 9.4f, kBottom = -5.3f, kTop = 1.7f;
constexpr float kThickness = 1.f;

const engine::Vec3 kBenchPosition{-7.f, 0.5f, 0};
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

// A lobby button that opens the character panel (and stops time, as every lobby panel does).
void CharactersButton(engine::World& w, engine::GameObject* characterPanel) {
    engine::GameObject* canvas = ui::Canvas(w, "LobbyButtons", 6);
    engine::Button* open = ui::TextButton(canvas, "CharactersButton", ui::kTopLeft, {40, -140}, {320, 96}, "", 38);
    Localize(open->gameObject()->FindChild("Label")->GetComponent<engine::Label>(), "Lobby-Characters");
    engine::Ref<engine::GameObject> panel = characterPanel;
    open->onClick.Subscribe([panel] {
        if (engine::GameObject* p = panel.Get()) p->SetActive(true);
        engine::Time::SetTimeScale(0);
    });
}

}  // namespace

LobbyPanels BuildLobbyRoom(engine::World& w) {
    Walls(w);
    LobbyPanels panels = BuildLobbyPanels(w);
    BuildCraftBench(w, kBenchPosition, panels.powerUpPanel);
    BuildTheGate(w, kGatePosition);
    CharactersButton(w, panels.characterPanel);
    return panels;
}

}  // namespace content
