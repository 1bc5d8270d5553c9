#pragma once
// Each character's strengthen skill, a starting skill (switched on) under its "Skills" child: the melee
// characters carry MeleeAttackStrengthenSkill, the ranged ones RangedAttackStrengthenSkill, both of the
// element Physical with the ten levels of assets/skills/strengthen.json.
#include "engine/core/world.hpp"

namespace content {

// Adds the strengthen skill matching the character's normal attack (found in its tree; a character
// without one of the two attacks gets none, with a warning).
void AddStrengthenSkill(engine::World& world, engine::GameObject* character);

}  // namespace content
