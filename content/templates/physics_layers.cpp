#include "content/templates/physics_layers.hpp"

namespace content {

void AuthorCollisionMatrix(engine::World& world, engine::PhysicsWorld& physics) {
    const int magnet = world.AddLayer("Magnet");
    const int pickup = world.AddLayer("Pickup");
    const int player = world.NameToLayer("Player");
    const int invincible = world.NameToLayer("InvinciblePlayer");
    const int enemy = world.NameToLayer("Enemy");
    const int attack = world.NameToLayer("AttFromPlayer");
    const int ui = world.NameToLayer("UI");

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
