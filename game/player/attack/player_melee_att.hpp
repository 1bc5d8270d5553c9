#pragma once
// The normal attack of melee characters: each attack turns the attack towards the aim and switches the
// main slash on; the slash's animation adds up to three extra slashes (extraAttackAmount, written by
// the melee strengthen skill) and switches itself off.
#include "engine/core/object.hpp"
#include "game/player/attack/player_base_att.hpp"

namespace game {

class SlashActivation;

class PlayerMeleeAtt : public engine::ComponentT<PlayerMeleeAtt, PlayerBaseAtt> {
public:
    engine::Ref<SlashActivation> mainSlashActivation;
    int extraAttackAmount = 0;  // extra slashes per attack, 0 to 3
    engine::Ref<engine::GameObject> attacksGroup;  // parent of the slash objects; the strengthen skill scales it

    void ClickToAttack(bool isManual) override;
};

}  // namespace game
