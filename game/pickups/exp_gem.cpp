/*
 * Tints a gem by its worth, and on arrival pays that worth to the run before the gem goes back to
 * its pool.
 */
#include "game/pickups/exp_gem.hpp"

#include "game/names.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/player/i_player_run.hpp"

namespace game {

void ExpGem::DeclareOperations(engine::Operations<ExpGem>& ops) {
    ops.Add<&ExpGem::EnableCollider>("EnableCollider");
    ops.Add<&ExpGem::MoveToPlayer>("MoveToPlayer");
}

// Activation tints by the worth left from the last use, so a worth given after the hand-out must
// come through here to change the tint as well.
void ExpGem::SetExpAndColor(float exp) {
    expToAdd = exp;
    UpdateColorBasedOnExp();
}

void ExpGem::UpdateColorBasedOnExp() {
    // The worth can be set before the first frame has run FirstActivation, so the renderer is
    // fetched here if still unset.
    if (!sprite) sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    engine::SpriteRenderer* sr = sprite.Get();
    if (!sr) return;
    // Both bounds are inclusive: 3 takes lv1Color, 3.5 and 10 take lv2Color, 10.5 takes lv3Color.
    if (expToAdd <= 3.f) sr->color = lv1Color;
    else if (expToAdd <= 10.f) sr->color = lv2Color;
    else sr->color = lv3Color;
}

void ExpGem::FirstActivation() {
    sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    UpdateColorBasedOnExp();
}

void ExpGem::LaterActivation() { UpdateColorBasedOnExp(); }

void ExpGem::CollectExpGem() {
    // A dead character gains nothing, but the gem still sounds and goes back.
    if (auto* run = IPlayerRun::Current()) run->AddExp(expToAdd);
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(expGainSound);
    if (auto* pools = DropPoolManager::instance.Get()) pools->ReturnToPool(names::kExpGemPool, gameObject());
}

}  // namespace game
