#pragma once
// An extra hit that rides on the character's normal attack: the skill counts normal attacks and fires
// on every Nth one (N from the level record) by switching on its child hitbox, whose own animation
// switches it off again. Every activation, upgrade and the first frame apply the level, which arms
// the counter so that the very next normal attack fires; after that it fires on every Nth. With N = 3 a
// fresh attachment fires on the 1st, 4th, 7th ... attack.
//
// Activation registers the skill with `playerAtt`, the normal attack of its own character (an authored
// handle inside the character template, so a copied character's skill registers with that copy's
// attack). The attack calls OnAttack on every normal attack and keeps the skill's object turned to the
// attack direction.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/skills/attack/attack_attachment_level_data.hpp"
#include "game/skills/i_skill.hpp"

namespace game {

class PlayerBaseAtt;

class GeneralAttackAttachmentSkill : public engine::ComponentT<GeneralAttackAttachmentSkill>, public ISkill {
public:
    static constexpr int maxSkillLevel = 10;

    std::string skillNameKey;
    std::string skillDescription;  // the authors' note; not read by the game
    engine::SpriteRef skillIcon;
    game::SkillType skillType = game::SkillType::ATTACK;
    game::ElementType elementType = game::ElementType::Physical;  // cards and resonance; the hit's element is the hitbox's
    std::vector<AttackAttachmentLevelData> skillLevels;
    int initialSkillLevel = 1;
    engine::Ref<PlayerBaseAtt> playerAtt;
    engine::Ref<engine::GameObject> attackAttachmentObjectAsChild;  // switched off until fired
    engine::RuntimeOnly<int> skillLevel;
    engine::RuntimeOnly<int> attackCount;  // normal attacks since the last firing

    // ISkill. Writing the level clamps it and applies the level's record.
    int SkillLevel() const override { return skillLevel.value; }
    void SetSkillLevel(int level) override;
    std::string SkillNameKey() const override { return skillNameKey; }
    std::string SkillDescriptionKey() const override;
    engine::SpriteRef SkillIcon() const override { return skillIcon; }
    game::SkillType SkillType() const override { return skillType; }
    game::ElementType ElementType() const override { return elementType; }
    void ActivateSkill() override;
    void UpgradeSkill() override;
    bool IsMaxLevel() const override { return skillLevel.value >= RecordCount(); }
    bool IsNextLevelMax() const override { return skillLevel.value + 1 >= maxSkillLevel; }
    std::string GetDescriptionForLevel(int level) const override;
    std::string GetSkillEquippedDescriptionForLevel(int level) const override;

    void Start() override;

    // Called by the normal attack on every attack, for each registered attachment in registration order.
    void OnAttack();
    // Puts the current level's record into effect and arms the counter.
    virtual void ApplySkillLevelData();
    // Fires once with the given record.
    virtual void ActivateAttackAttachment(const AttackAttachmentLevelData& data);

protected:
    int RecordCount() const { return static_cast<int>(skillLevels.size()); }
    // The current level's record, or null before the first activation or with no records.
    const AttackAttachmentLevelData* CurrentRecord() const;
};

}  // namespace game
