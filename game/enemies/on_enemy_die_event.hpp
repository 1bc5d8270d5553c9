#pragma once
// Relays the events of an enemy's death animation, which plays on the enemy's sprite child, to the
// enemy: the end of the death (OnEnemyDie: loot, reset, back to the pool) and the large slime's
// explosion. Every pooled enemy template carries one, or its dead would stand where they fell.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class BasicEnemy;
class EnemyLargeFyrelSlime;

class OnEnemyDieEvent : public engine::ComponentT<OnEnemyDieEvent> {
public:
    engine::Ref<BasicEnemy> targetEnemy;
    engine::Ref<EnemyLargeFyrelSlime> explosionEnemy;  // only on the large slime

    static void DeclareOperations(engine::Operations<OnEnemyDieEvent>& ops);

    // Animation events. An unset or missing enemy skips the call.
    void OnEnemyDie();
    void StartExplosion();
};

}  // namespace game
