/*
 * Switches the explosion area on in Explode and off in AfterDeath; without an area both do
 * nothing.
 */
#include "game/enemies/enemy_large_fyrel_slime.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void EnemyLargeFyrelSlime::Explode() {
    if (engine::GameObject* area = explosionArea.Get()) area->SetActive(true);
}

void EnemyLargeFyrelSlime::AfterDeath() {
    if (engine::GameObject* area = explosionArea.Get()) area->SetActive(false);
}

}  // namespace game
