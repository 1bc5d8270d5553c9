#pragma once
// The large fire slime: an enemy whose death animation switches on its explosion area (a damage zone)
// and which goes back to its pool with the area off again.
#include "engine/core/object.hpp"
#include "game/enemies/basic_enemy.hpp"

namespace game {

class EnemyLargeFyrelSlime : public engine::ComponentT<EnemyLargeFyrelSlime, BasicEnemy> {
public:
    engine::Ref<engine::GameObject> explosionArea;  // may be empty

    // The death animation's event, through the relay.
    void Explode();
    // A slime fielded again starts without its explosion.
    void AfterDeath() override;
};

}  // namespace game
