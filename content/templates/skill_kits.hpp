#pragma once
// Each character's skills, made as children of its template's "Skills" object from its kit in
// assets/characters.json: switched-on children are the starting skills, switched-off ones wait in the
// offer pool. The shipped kits lean on one element each (two for Kasrin) so the two- and four-skill
// resonance bonuses are within reach:
//   Isvel   Frost Crescent*  | Frost Orbit, Ice Lance, Rime Bloom, Gale Cleave        Glacil x4
//   Kasrin  Sunfire Beam*    | Flame Bolt, Tide Orbit, Tidal Spring, Gale Cleave      Fyrel x2 + Undril x2
//   Dorran  Tidal Spring*    | Tide Orbit, Tide Cleave, Water Orb, Stone Breaker      Undril x4
//   Mirel   Thornspark*      | Storm Orbit, Spark Dart, Thunder Arc, Gale Vortex      Voltic x4
//   Tavia   Bramblejack*     | Ember Orbit, Flame Bolt, Ember Sweep, Verdant Ring     Fyrel x4
// (* starting; the strengthen skill of the normal attack comes with the attack itself.)
#include <vector>

#include "content/templates/character_roster.hpp"
#include "engine/core/world.hpp"

namespace content {

// Adds `kit` to the character template `character`; call it once the template's normal attack and
// automatic targeting are in place, since the skills keep handles to them. An entry whose skill has no
// level records in its family's table is logged as an error naming it and left out.
void AddSkillKit(engine::World& world, engine::GameObject* character, const std::vector<KitEntry>& kit);

}  // namespace content
