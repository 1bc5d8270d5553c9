#pragma once
// Relays the shooting animation's event, which plays on the enemy's sprite, to the enemy that shoots.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class RangedEnemy;
class RangedShieldEnemy;

class ShootingAnimationEvent : public engine::ComponentT<ShootingAnimationEvent> {
public:
    engine::Ref<RangedEnemy> thisEnemy;
    engine::Ref<RangedShieldEnemy> thisRangedShieldEnemy;

    static void DeclareOperations(engine::Operations<ShootingAnimationEvent>& ops);
    // Releases the volley; an unset enemy releases nothing.
    void DoShooting();
};

}  // namespace game
