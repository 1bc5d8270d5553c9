#pragma once
// The fighting parts of a character template, from the tuned numbers of assets/attacks.json:
//   <name>          + AutoTargetingSystem (searches around the character)
//     Sprite        PlayerTakeDamage's push numbers, invincible look and hit feedback (shake, red flash)
//     MagnetArea    layer "Magnet", PlayerMagnetArea
//     NormalAttack  at chest height, turned toward each attack:
//       melee:  PlayerMeleeAtt; Slashes (the group the strengthen skill scales) holding MainSlash
//               (SlashActivation) and ExtraSlash1..3 (behind, left, right; player hitboxes)
//       ranged: PlayerRangedAtt; SpawnPoint and SideSpawn1..4 (pairs at +-20 and +-40 degrees);
//               the projectiles are templates of their own (normal and special)
// The art and colours come from the character's attack look in assets/characters.json: a traveller's
// attacks (Isvel's sword, Kasrin's bow) take the protagonist's element.
#include "content/templates/character_roster.hpp"
#include "engine/core/world.hpp"

namespace content {

void BuildCharacterCombat(engine::World& world, engine::GameObject* root, const CharacterAttackLook& look);

}  // namespace content
