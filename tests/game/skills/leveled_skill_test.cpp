// What every skill family gets from the shared leveled base: a copy of a character template starts its
// skills unlearned (level 0) with the authored name, element and records, and each family shows its
// own kind on the cards without the builder naming it.
#include <gtest/gtest.h>

#include <string>

#include "game/skills/attack/general_attach_attachment_projectile_skill.hpp"
#include "game/skills/attack/general_attack_attachment_skill.hpp"
#include "game/skills/autocast/general_auto_cast_skill.hpp"
#include "game/skills/autocast/mirel_thornspark_auto_cast_skill.hpp"
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"
#include "game/skills/charged/corvane_special_charged_att_skill.hpp"
#include "game/skills/strengthen/melee_attack_strengthen_skill.hpp"
#include "game/skills/strengthen/ranged_attack_strengthen_skill.hpp"
#include "game/skills/summon/general_rotating_summon.hpp"
#include "skill_world.hpp"

namespace {

using game::SkillType;

class LeveledSkill : public skill_test::SkillWorld {
protected:
    // A template carrying one skill of the family at level 2 of 3, and a copy of it.
    template <class Skill, class Records>
    void CopyAtLevelTwo(const std::string& family, Records records, SkillType kind) {
        engine::GameObject* templ = w().CreateTemplate("Character");
        auto* skill = Make("Skill", templ)->template AddComponent<Skill>();
        skill->skillNameKey = "skill_Probe";
        skill->elementType = game::ElementType::Voltic;
        records(*skill).resize(3);
        skill->SetSkillLevel(2);
        ASSERT_EQ(skill->SkillLevel(), 2) << family;
        EXPECT_EQ(skill->SkillType(), kind) << family;

        auto* copy = w().Instantiate(templ)->template GetComponentInChildren<Skill>(true);
        ASSERT_NE(copy, nullptr) << family;
        EXPECT_EQ(copy->SkillLevel(), 0) << family << ": a copy starts unlearned";
        EXPECT_EQ(copy->SkillNameKey(), "skill_Probe") << family;
        EXPECT_EQ(copy->ElementType(), game::ElementType::Voltic) << family;
        EXPECT_EQ(copy->SkillType(), kind) << family;
        EXPECT_EQ(records(*copy).size(), 3u) << family;
        EXPECT_EQ(copy->GetDescriptionForLevel(3), "skill_Probe_description_3") << family;
        EXPECT_EQ(copy->GetDescriptionForLevel(4), "invalid_skill_level") << family;
    }
};

// The family's level records, wherever it authors them.
constexpr auto kSkillLevels = [](auto& skill) -> auto& { return skill.skillLevels; };
constexpr auto kLevels = [](auto& skill) -> auto& { return skill.levels; };

TEST_F(LeveledSkill, ACopiedTemplateStartsEveryFamilyUnlearnedWithItsAuthoredFieldsAndKind) {
    CopyAtLevelTwo<game::GeneralAttackAttachmentSkill>("strike", kSkillLevels, SkillType::ATTACK);
    CopyAtLevelTwo<game::GeneralAttachAttachmentProjectileSkill>("shot", kSkillLevels, SkillType::ATTACK);
    CopyAtLevelTwo<game::GeneralRotatingSummon>("summon", kSkillLevels, SkillType::SUMMON);
    CopyAtLevelTwo<game::CorvaneSpecialChargedAttSkill>("beam", kSkillLevels, SkillType::ATTACK);
    CopyAtLevelTwo<game::GeneralAutoCastSkill>("area", kSkillLevels, SkillType::AUTOCAST);
    CopyAtLevelTwo<game::TaviaBramblejackAutoCastSkill>("decoy", kSkillLevels, SkillType::AUTOCAST);
    CopyAtLevelTwo<game::MirelThornsparkAutoCastSkill>("field", kSkillLevels, SkillType::AUTOCAST);
    CopyAtLevelTwo<game::MeleeAttackStrengthenSkill>("melee strengthen", kLevels, SkillType::ATTACK);
    CopyAtLevelTwo<game::RangedAttackStrengthenSkill>("ranged strengthen", kLevels, SkillType::ATTACK);
}

}  // namespace
