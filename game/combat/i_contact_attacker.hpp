#pragma once
// What hurts the character by touching it (the enemies): the character's damage receiver reads the
// attack at the touch through this, so the player side needs no enemy class.
namespace game {

class IContactAttacker {
public:
    virtual ~IContactAttacker() = default;
    // The damage of one contact tick.
    virtual float ContactAttack() const = 0;
};

}  // namespace game
