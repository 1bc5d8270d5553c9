#pragma once
// What rides on the character's normal attack (the attachment skills): it hears every attack and turns
// with its aim. The attachment skills (game/skills, above this folder) implement it, so the attack
// needs no skill class.
#include "engine/core/transform.hpp"

namespace game {

class IAttackAttachment {
public:
    virtual ~IAttackAttachment() = default;
    // Once per normal attack.
    virtual void OnAttack() = 0;
    // The attack turned toward its aim: the attachment's object takes the same rotation.
    virtual void TurnWithAttack(engine::Rotation rotation) = 0;
};

}  // namespace game
