/*
 * Relays the two interaction presses to whoever has subscribed: Awake settles which instance the
 * static reference holds, and each trigger method raises its own event only while that event has a
 * handler.
 */
#include "game/player/input/mobile_button_manager.hpp"

#include "engine/core/world.hpp"

namespace game {

void MobileButtonManager::DeclareOperations(engine::Operations<MobileButtonManager>& ops) {
    ops.Add<&MobileButtonManager::TriggerInteractF>("TriggerInteractF");
    ops.Add<&MobileButtonManager::TriggerInteractQ>("TriggerInteractQ");
}

void MobileButtonManager::Awake() { engine::ClaimKeepFirst(instance, this, true); }

void MobileButtonManager::TriggerInteractF() {
    if (OnInteractF.HandlerCount() > 0) OnInteractF.Raise();
}

void MobileButtonManager::TriggerInteractQ() {
    if (OnInteractQ.HandlerCount() > 0) OnInteractQ.Raise();
}

}  // namespace game
