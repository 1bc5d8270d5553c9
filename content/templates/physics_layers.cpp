#include "content/templates/physics_layers.hpp"

#include "game/names.hpp"

namespace content {

void AuthorCollisionMatrix(engine::World& world, engine::PhysicsWorld& physics) {
    const int magnet = world.AddLayer(game::names::kMagnetLayer);
    const int pickup = world.AddLayer(game::names::kPickupLayer);
    const int player = world.NameToLayer(game::names::kPlayerLayer);
    const int invincible = world.NameToLayer(game::names::kInvinciblePlayerLayer);
    const int enemy = world.NameToLayer(game::names::kEnemyLayer);
    const int attack = world.NameToLayer(game::names::kAttFromPlayerLayer);
    const int ui = world.NameToLayer(game::names::kUILayer);

    for (int other = 0; other < engine::PhysicsWorld::kLayerCount; ++other) {
        if (magnet >= 0) physics.SetLayerCollision(magnet, other, other == pickup);
        if (pickup >= 0) physics.SetLayerCollision(pickup, other, other == magnet);
        if (ui >= 0) physics.SetLayerCollision(ui, other, false);
    }
    if (attack >= 0) {
        if (player >= 0) physics.SetLayerCollision(attack, player, false);
        if (invincible >= 0) physics.SetLayerCollision(attack, invincible, false);
    }
    if (invincible >= 0 && enemy >= 0) physics.SetLayerCollision(invincible, enemy, false);
    // A crowd of hundreds presses round the character: the enemies keep apart by the crowd separation,
    // whose cost holds per enemy as the crowd grows, where Box2D's contacts between them would not.
    if (enemy >= 0) physics.SetCrowdLayer(enemy);
}

}  // namespace content
