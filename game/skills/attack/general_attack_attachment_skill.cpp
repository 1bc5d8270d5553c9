#include "game/skills/attack/general_attack_attachment_skill.hpp"

namespace game {

void GeneralAttackAttachmentSkill::OnAttack() { ++attackCount; }

}  // namespace game
