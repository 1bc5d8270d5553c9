/*
 * Each time the entrance is enabled, moves it to the character's current position plus the offset
 * and logs both points; it does not follow the character afterwards.
 */
#include "game/menus/run_end_entrance_placement.hpp"

#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/run/game_manager.hpp"

namespace game {

void RunEndEntrancePlacement::OnEnable() {
    GameManager* gm = GameManager::instance.Get();
    PlayerMovementController* player = gm ? gm->playerMovementController.Get() : nullptr;
    if (!player) return;  // no character (a scene without one): the entrance keeps its place
    const engine::Vec3 at = player->transform().position();
    // The entrance keeps its own z, so its depth is unchanged. With the default offset, a
    // character at (10, 4) puts it at (12.5, 2.5).
    const engine::Vec3 place{at.x + offsetFromCharacter.x, at.y + offsetFromCharacter.y, transform().position().z};
    transform().SetPosition(place);
    char text[128];
    std::snprintf(text, sizeof text, "Run-end entrance shown at (%.2f, %.2f), beside the character at (%.2f, %.2f)",
                  static_cast<double>(place.x), static_cast<double>(place.y), static_cast<double>(at.x),
                  static_cast<double>(at.y));
    engine::log::Info(text);
}

}  // namespace game
