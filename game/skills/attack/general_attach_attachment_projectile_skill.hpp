#pragma once
// An attack attachment that fires a new projectile instead of switching on a child hitbox: on every Nth
// normal attack it copies `projectilePrefab` at the skill object's place and turn (which the normal
// attack keeps on the attack direction) and launches it with the level's speed, multiplier and size.
#include "engine/core/object.hpp"
#include "game/skills/attack/general_attack_attachment_skill.hpp"

namespace game {

class GeneralAttachAttachmentProjectileSkill
    : public engine::ComponentT<GeneralAttachAttachmentProjectileSkill, GeneralAttackAttachmentSkill> {
public:
    engine::Ref<engine::GameObject> projectilePrefab;  // carries a GeneralAttackProjectileFromPlayer

    // Only arms the counter: there is no child hitbox to scale.
    void ApplySkillLevelData() override;
    void ActivateAttackAttachment(const AttackAttachmentLevelData& data) override;
    // The copy flies on its own; the skill keeps no handle to it.
    void LaunchProjectile(const AttackAttachmentLevelData& data);
};

}  // namespace game
