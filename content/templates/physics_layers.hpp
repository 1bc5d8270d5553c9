#pragma once
// Which layers meet: the game's collision matrix, authored once per physics world.
//   - the player's hitboxes ("AttFromPlayer") never touch the player ("Player", "InvinciblePlayer");
//     they meet "Enemy" and "AttFromPlayer" itself, where frozen and dying enemies wait, so attacks
//     still reach a frozen enemy;
//   - "InvinciblePlayer" (a dash, the invincibility, death) does not touch enemies;
//   - the magnet area ("Magnet") and the pickups ("Pickup") meet each other and nothing else;
//   - "UI" takes part in no physics.
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"

namespace content {

// Adds "Magnet" and "Pickup" after the game's other layers (once) and writes the matrix.
void AuthorCollisionMatrix(engine::World& world, engine::PhysicsWorld& physics);

}  // namespace content
