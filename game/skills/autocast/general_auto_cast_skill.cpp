/*
 * Creates one area per cast from the current level's record, then fills it in: first its scale,
 * then the numbers its heal component works with. A missing template or, when following, a missing
 * player ends the cast before anything is created.
 */
#include "game/skills/autocast/general_auto_cast_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"

namespace game {

void GeneralAutoCastSkill::AutoCast() {
    if (!autoCastObjectPrefab) return;
    const AutoCastLevelData& r = CastRecord();
    engine::World& w = engine::world();
    engine::GameObject* area = nullptr;
    if (shouldFollowPlayer) {
        auto* player = w.FindObjectOfType<PlayerMovementController>();
        if (!player) {
            engine::log::Error("PlayerMovementController not found in the scene.");
            return;
        }
        area = w.Instantiate(autoCastObjectPrefab.Get(), player->transform().position(), engine::Rotation{}, player->gameObject());
    } else {
        area = w.Instantiate(autoCastObjectPrefab.Get(), transform().position(), engine::Rotation{});
    }
    // Local scale, so an area parented to the player is also multiplied by the player's own scale:
    // size 1.5 under a player scaled 2 appears as 3.
    area->transform().SetLocalScale({r.size, r.size, r.size});
    if (auto* heal = area->GetComponent<AutoCastWithHealSkill>()) {
        heal->damageMultiplier = r.damageMultiplier;
        heal->healAmount = r.healAmount;
    }
}

}  // namespace game
