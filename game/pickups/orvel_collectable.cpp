/*
 * Pays a coin's worth into the run on arrival, then has the shown price looked at again and
 * returns the coin to its pool.
 */
#include "game/pickups/orvel_collectable.hpp"

#include "game/names.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/i_orvel_price_view.hpp"
#include "game/player/i_player_run.hpp"

namespace game {

void OrvelCollectable::DeclareOperations(engine::Operations<OrvelCollectable>& ops) {
    ops.Add<&OrvelCollectable::EnableCollider>("EnableCollider");
    ops.Add<&OrvelCollectable::MoveToPlayer>("MoveToPlayer");
}

void OrvelCollectable::CollectOrvel() {
    if (auto* run = IPlayerRun::Current()) run->AddOrvel(orvelToAdd);
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(orvelGainSound);
    // Comes after AddOrvel, so the view judges the price with this coin already counted.
    if (auto* panel = IOrvelPriceView::Current()) panel->UpdateRefreshUI();
    if (auto* pools = DropPoolManager::instance.Get()) pools->ReturnToPool(names::kOrvelPool, gameObject());
}

}  // namespace game
