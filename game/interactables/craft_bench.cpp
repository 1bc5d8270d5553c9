#include "game/interactables/craft_bench.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/interactables/interaction_checks.hpp"
#include "game/player/input/mobile_button_manager.hpp"

namespace game {

void CraftBench::Start() {
    sr = gameObject()->GetComponent<engine::SpriteRenderer>();
    // The on-screen button mark is shown on every platform; the keyboard mark stays hidden.
    SetShown(windowsHint, false);
    SetShown(mobileHint, true);
    if (MobileButtonManager* buttons = MobileButtonManager::instance.Get())
        interactF_ = {buttons->OnInteractF, [this] { OnInteract(); }};
}

void CraftBench::OnDestroy() { interactF_.Reset(); }

void CraftBench::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!IsPlayer(other)) return;
    if (auto* r = sr.Get()) r->sprite = outlinedSprite;
    SetShown(interactHint, true);
    canOpenPowerUpPanel = true;
}

void CraftBench::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsPlayer(other)) return;
    if (auto* r = sr.Get()) r->sprite = normalSprite;
    SetShown(interactHint, false);
    canOpenPowerUpPanel = false;
}

void CraftBench::Update() {
    // The key opens on release, and again while the shop is already shown (it only replays the sound).
    if (canOpenPowerUpPanel && engine::Input::GetKeyUp(engine::Key::F)) Interact();
}

void CraftBench::OnInteract() {
    engine::GameObject* panel = powerUpPanel.Get();
    if (canOpenPowerUpPanel && !(panel && panel->activeSelf())) Interact();
}

void CraftBench::Interact() {
    for (const auto& other : otherLobbyPanels)
        if (engine::GameObject* go = other.Get(); go && go->activeInHierarchy()) return;
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(openPanelSound);
    // Without a shop to show, stopping time would freeze the lobby with nothing on screen to close.
    if (!powerUpPanel) {
        if (!warnedNoPanel_) {
            warnedNoPanel_ = true;
            engine::log::Warning("The upgrade bench " + gameObject()->name() + " has no shop panel to open; time goes on");
        }
        return;
    }
    engine::Time::SetTimeScale(0);
    SetShown(powerUpPanel, true);
}

}  // namespace game
