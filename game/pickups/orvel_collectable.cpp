#include "game/pickups/orvel_collectable.hpp"

#include "game/names.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/run/game_manager.hpp"
#include "game/skills/skill_selection_panel.hpp"

namespace game {

void OrvelCollectable::DeclareOperations(engine::Operations<OrvelCollectable>& ops) {
    ops.Add<&OrvelCollectable::EnableCollider>("EnableCollider");
    ops.Add<&OrvelCollectable::MoveToPlayer>("MoveToPlayer");
}

void OrvelCollectable::CollectOrvel() {
    if (auto* gm = GameManager::instance.Get()) gm->AddOrvel(orvelToAdd);
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(orvelGainSound);
    if (auto* panel = SkillSelectionPanel::Instance.Get()) panel->UpdateRefreshUI();
    if (auto* pools = DropPoolManager::instance.Get()) pools->ReturnToPool(names::kOrvelPool, gameObject());
}

}  // namespace game
