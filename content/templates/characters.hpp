#pragma once
// The player characters of assets/characters.json (content/templates/character_roster.hpp), in its
// roster order, built once per world as templates that the run manager copies. Each has its own pixel
// art drawn from its look there (idle, walk, dash, hit and death frames), the animator states "Player_Idle", "Player_Walk", "Player_Dash",
// "Player_GetHit" and "Player_Dead" with the parameters "isMoving" and "animMoveSpeedMultiplier", and
// this tree:
//   <name>          PlayerMovementController, dynamic Rigidbody2D, CircleCollider2D; tag and layer "Player"
//     Sprite        SpriteRenderer (feet pivot), Animator, and the contact trigger: a trigger circle with
//                   PlayerTakeDamage (its renderer is the one it tints while invincible)
//     MagnetArea    tag "ExpMagnet", trigger circle (the magnet component fills it in)
//     NormalAttack  the place of the character's normal attack
//     Skills        the place of the character's skills (switched-on children are starting skills)
#include <vector>

#include "engine/core/world.hpp"

namespace content {

std::vector<engine::GameObject*> BuildCharacterTemplates(engine::World& world);

}  // namespace content
