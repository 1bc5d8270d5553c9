#include "game/player/attack/player_melee_att.hpp"

#include "engine/core/game_object.hpp"
#include "game/player/attack/slash_activation.hpp"

namespace game {

void PlayerMeleeAtt::ClickToAttack(bool isManual) {
    engine::Vec2 aim = Aim(isManual);
    // Turns the attack and every registered attachment alike.
    TurnTo(aim);
    // A slash still on from the last attack simply runs on.
    if (SlashActivation* slash = mainSlashActivation.Get()) slash->gameObject()->SetActive(true);
    OnPlayerAttack();
}

}  // namespace game
