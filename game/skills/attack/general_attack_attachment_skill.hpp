#pragma once
// An attack attachment skill rides on the character's normal attack: the attack registers it and calls
// OnAttack on every normal attack, and turns its object toward the attack direction. This is the part
// the normal attack relies on; the skill's levels and firing build on it.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class PlayerBaseAtt;

class GeneralAttackAttachmentSkill : public engine::ComponentT<GeneralAttackAttachmentSkill> {
public:
    engine::Ref<PlayerBaseAtt> playerAtt;
    int attackCount = 0;  // normal attacks counted since the last firing

    // Called by the normal attack on every attack, in registration order.
    void OnAttack();
};

}  // namespace game
