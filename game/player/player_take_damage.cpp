#include "game/player/player_take_damage.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

void PlayerTakeDamage::TriggerPlayerInvincibleProtect() {
    StopRoutine(invincible_);
    if (gameObject()->activeInHierarchy()) invincible_ = StartRoutine(InvincibleRoutine());
}

void PlayerTakeDamage::SetLayer(const char* layerName) {
    int layer = engine::world().NameToLayer(layerName);
    gameObject()->SetLayer(layer);
    if (auto* other = playerObject.Get()) other->SetLayer(layer);
}

engine::Routine PlayerTakeDamage::InvincibleRoutine() {
    SetLayer("InvinciblePlayer");
    // Scaled time: a choice panel holding time at 0 does not use the protection up.
    co_await engine::WaitSeconds(0.6f);
    SetLayer("Player");
}

}  // namespace game
