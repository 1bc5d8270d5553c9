#pragma once
// The skill objects that act on their own clocks: timed areas and heal areas (a general auto-cast
// skill with its area template), the exploding decoy and the lightning-flower field. Each builder makes
// the skill object under `skills` (switched on when it is a starting skill) and its cast template, and
// reads the level records from the skill tables.
#include "content/templates/skills_attack.hpp"
#include "engine/core/world.hpp"

namespace content {

// heal: the area heals the character when it blooms (a heal area) as well as hurting enemies.
engine::GameObject* BuildTimedArea(engine::World& w, engine::GameObject* skills, const SkillSlot& slot, bool heal);
engine::GameObject* BuildExplodingDecoy(engine::World& w, engine::GameObject* skills, const SkillSlot& slot);
engine::GameObject* BuildLightningField(engine::World& w, engine::GameObject* skills, const SkillSlot& slot);

}  // namespace content
