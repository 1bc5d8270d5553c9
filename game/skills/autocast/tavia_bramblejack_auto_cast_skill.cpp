/*
 * Sets down one decoy per cast and passes the level's numbers on through Initialize, which also
 * starts the decoy's life cycle.
 */
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/skills/autocast/taunt_summon.hpp"

namespace game {

void TaviaBramblejackAutoCastSkill::AutoCast() {
    if (!bramblejackPrefab) return;
    const BramblejackLevelData& r = CastRecord();
    engine::GameObject* decoy = engine::world().Instantiate(bramblejackPrefab.Get(), transform().position(), engine::Rotation{});
    // Without this call the decoy would have no taunt radius and no routine to end it.
    if (auto* taunt = decoy->GetComponent<TauntSummon>()) taunt->Initialize(r.size, r.damageMultiplier, r.maxHealth, r.lifeTime);
}

}  // namespace game
