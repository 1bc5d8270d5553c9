/*
 * Counts normal attacks and fires the attachment when the count reaches the current level's
 * requirement. Setting a level clamps it, then applies its record, which scales the child hitbox
 * and rearms the counter. OnAttack then drives the firing through a virtual step that derived
 * skills can replace.
 */
#include "game/skills/attack/general_attack_attachment_skill.hpp"

#include "engine/core/game_object.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/player_base_att.hpp"

namespace game {

void GeneralAttackAttachmentSkill::SetSkillLevel(int level) {
    skillLevel = ClampSkillLevel(level, RecordCount());
    ApplySkillLevelData();
}

void GeneralAttackAttachmentSkill::ActivateSkill() {
    LeveledSkill::ActivateSkill();
    if (auto* att = playerAtt.Get()) att->ActivateAttackAttachmentSkill(this);
}

void GeneralAttackAttachmentSkill::UpgradeSkill() {
    // At the top level this does nothing, so the running count is not rearmed either.
    if (skillLevel.value < RecordCount()) SetSkillLevel(skillLevel.value + 1);
}

void GeneralAttackAttachmentSkill::Start() {
    SetSkillLevel(initialSkillLevel);
    ApplySkillLevelData();
}

void GeneralAttackAttachmentSkill::OnAttack() {
    attackCount = attackCount.value + 1;
    const AttackAttachmentLevelData* r = CurrentRecord();
    if (!r) return;
    // After a firing the count restarts at 0, so with N = 3 an armed count of 2 fires on attacks
    // 1, 4 and 7.
    if (attackCount.value >= r->requiredCountForActivation) {
        ActivateAttackAttachment(*r);
        attackCount = 0;
    }
}

void GeneralAttackAttachmentSkill::ApplySkillLevelData() {
    const AttackAttachmentLevelData* r = CurrentRecord();
    if (!r) return;
    if (auto* child = attackAttachmentObjectAsChild.Get())
        child->transform().SetLocalScale({r->skillSize, r->skillSize, r->skillSize});
    // A level change discards the partial count, and the next attack fires at the new level.
    attackCount = r->requiredCountForActivation - 1;
}

void GeneralAttackAttachmentSkill::ActivateAttackAttachment(const AttackAttachmentLevelData& data) {
    engine::GameObject* child = attackAttachmentObjectAsChild.Get();
    if (!child) return;
    // A hitbox still out from the last firing stays on; only its multiplier is set again.
    child->SetActive(true);
    if (auto* hit = child->GetComponent<GeneralAttackFromPlayer>()) hit->damageMultiplier = data.damageMultiplier;
}

}  // namespace game
