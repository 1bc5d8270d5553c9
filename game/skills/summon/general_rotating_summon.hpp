#pragma once
// A ring of damaging summons circling the character. The skill's own object (a child of the character)
// is the ring's centre and turns endlessly, one turn per rotationSpeed seconds of game time; the
// summons are its children, placed clockwise from straight above, each facing away from the centre.
// Every application of a level (activation, each upgrade) rebuilds the ring with fresh summons and
// restarts the spin at the new rate from the angle the ring already has. The cap is the fixed level
// 10: with fewer records the skill stays on offer and a pick rebuilds the ring from the last record.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/tween/tween_handle.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/summon/skill_level_data.hpp"

namespace game {

class GeneralRotatingSummon : public engine::ComponentT<GeneralRotatingSummon>, public ISkill {
public:
    static constexpr int maxSkillLevel = 10;

    std::string skillNameKey;
    std::string skillDescription;  // the authors' note; not read by the game
    engine::SpriteRef skillIcon;
    game::SkillType skillType = game::SkillType::SUMMON;
    game::ElementType elementType = game::ElementType::Physical;
    engine::RuntimeOnly<int> skillLevel;
    std::vector<SkillLevelData> skillLevels;
    int initialSkillLevel = 1;
    // Editor defaults of the skill object; nothing reads them (the level records are used).
    float rotationSpeed = 5, rotationCircleRadius = 2;
    int summonAmount = 1;
    float summonSize = 1, damageMultiplier = 0.6f;
    engine::Ref<engine::GameObject> summonPrefab;  // one summon, carrying a GeneralAttackFromPlayer

    // ISkill.
    int SkillLevel() const override { return skillLevel.value; }
    void SetSkillLevel(int level) override;
    std::string SkillNameKey() const override { return skillNameKey; }
    std::string SkillDescriptionKey() const override;
    engine::SpriteRef SkillIcon() const override { return skillIcon; }
    game::SkillType SkillType() const override { return skillType; }
    game::ElementType ElementType() const override { return elementType; }
    void ActivateSkill() override;
    void UpgradeSkill() override;
    bool IsMaxLevel() const override { return skillLevel.value >= maxSkillLevel; }
    bool IsNextLevelMax() const override { return skillLevel.value + 1 >= maxSkillLevel; }
    std::string GetDescriptionForLevel(int level) const override;
    std::string GetSkillEquippedDescriptionForLevel(int level) const override;

    // Starts the spin and rebuilds the ring for the current level.
    void ApplySkillLevelData();
    // One turn per `speed` seconds, continuing from the current angle.
    void RotateAroundPlayer(float speed);
    void UpdateSummonPositions(const SkillLevelData& data);

    // The summons currently on the ring (those destroyed by a rebuild are left out).
    std::vector<engine::GameObject*> Summons() const;

private:
    int RecordCount() const { return static_cast<int>(skillLevels.size()); }
    engine::RuntimeOnly<engine::TweenHandle> spin_;
};

}  // namespace game
