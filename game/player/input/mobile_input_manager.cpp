/*
 * Forwards clicks on the two scene buttons to the shared MobileButtonManager: Start subscribes to
 * each button that exists, and each handler looks the manager up at click time, so a press without
 * one only logs a warning.
 */
#include "game/player/input/mobile_input_manager.hpp"

#include "engine/core/log.hpp"
#include "game/player/input/mobile_button_manager.hpp"

namespace game {
namespace {

MobileButtonManager* Manager() {
    MobileButtonManager* m = MobileButtonManager::instance.Get();
    if (!m) engine::log::Warning("An interaction button was pressed but there is no MobileButtonManager.");
    return m;
}

}  // namespace

void MobileInputManager::DeclareOperations(engine::Operations<MobileInputManager>& ops) {
    ops.Add<&MobileInputManager::OnInteractButtonFClicked>("OnInteractButtonFClicked");
    ops.Add<&MobileInputManager::OnInteractButtonQCliked>("OnInteractButtonQCliked");
}

void MobileInputManager::Start() {
    // The subscriptions are kept in members because their handlers capture this; a button that is
    // not set leaves its hook empty.
    if (auto* f = interactButtonF.Get()) fHook_ = {f->onClick, [this] { OnInteractButtonFClicked(); }};
    if (auto* q = interactButtonQ.Get()) qHook_ = {q->onClick, [this] { OnInteractButtonQCliked(); }};
}

void MobileInputManager::OnInteractButtonFClicked() {
    if (auto* m = Manager()) m->TriggerInteractF();
}

void MobileInputManager::OnInteractButtonQCliked() {
    if (auto* m = Manager()) m->TriggerInteractQ();
}

}  // namespace game
