#pragma once
// The skill objects that act through attacks: attachment strikes (a child hitbox swept in front of the
// character), attachment shots (a projectile template), rings of summons and the charged beam. Each
// builder makes the skill object under `skills` (the character template's "Skills" object), switched
// on when it is a starting skill, and reads its level records from the skill tables.
#include <string>

#include "engine/core/world.hpp"
#include "game/combat/element_type.hpp"

namespace game {
class PlayerBaseAtt;
class AutoTargetingSystem;
}

namespace content {

struct SkillSlot {
    std::string nameKey;  // "skill_<Name>": the name key, its table entry and the stem of its texts
    game::ElementType element = game::ElementType::Physical;
    bool starting = false;
};

engine::GameObject* BuildAttachmentStrike(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                          game::PlayerBaseAtt* playerAtt);
engine::GameObject* BuildAttachmentShot(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                        game::PlayerBaseAtt* playerAtt);
engine::GameObject* BuildRotatingSummon(engine::World& w, engine::GameObject* skills, const SkillSlot& slot);
engine::GameObject* BuildChargedBeam(engine::World& w, engine::GameObject* skills, const SkillSlot& slot,
                                     game::AutoTargetingSystem* targeting);

}  // namespace content
