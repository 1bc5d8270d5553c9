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

#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/player/attack/i_attack_attachment.hpp"
#include "game/skills/attack/attack_attachment_level_data.hpp"
#include "game/skills/leveled_skill.hpp"

namespace game {

class PlayerBaseAtt;

class GeneralAttackAttachmentSkill : public LeveledSkill<GeneralAttackAttachmentSkill, AttackAttachmentLevelData>,
                                     public IAttackAttachment {
public:
    std::string skillDescription;  // the authors' note; not read by the game
    engine::Ref<PlayerBaseAtt> playerAtt;
    engine::Ref<engine::GameObject> attackAttachmentObjectAsChild;  // switched off until fired
    engine::RuntimeOnly<int> attackCount;  // normal attacks since the last firing

    // Writing the level clamps it and applies the level's record.
    void SetSkillLevel(int level) override;
    // Applies the record once more and registers with the normal attack.
    void ActivateSkill() override;
    // Only writes the next level (which applies it).
    void UpgradeSkill() override;

    void Start() override;

    // Called by the normal attack on every attack, for each registered attachment in registration order.
    void OnAttack() override;
    void TurnWithAttack(engine::Rotation rotation) override { transform().SetRotation(rotation); }
    // Puts the current level's record into effect and arms the counter.
    void ApplySkillLevelData() override;
    // Fires once with the given record.
    virtual void ActivateAttackAttachment(const AttackAttachmentLevelData& data);
};

}  // namespace game
