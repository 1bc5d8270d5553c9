#pragma once
// A damage zone that hurts whatever enters it, whichever side it is on: the player, any enemy (five
// times as hard, in the zone's element, through the enemy's own damage entry) and the player's decoy.
// It hurts on entry only. Its object's animation may switch it off and spawn a particle effect.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/combat/element_type.hpp"

namespace game {

class NeutralDamage : public engine::ComponentT<NeutralDamage> {
public:
    static constexpr float kEnemyFactor = 5.f;

    float damageValue = 0;  // to the player and the decoy; enemies take five times this
    ElementType damageElement = ElementType::Physical;
    bool shouldKnockBack = false;
    engine::Ref<engine::GameObject> particalEffect;  // may be empty

    static void DeclareOperations(engine::Operations<NeutralDamage>& ops);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void DeactiveSelf();
    void ShowParticalEffect();
};

}  // namespace game
