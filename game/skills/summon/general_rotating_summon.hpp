#pragma once
// A ring of damaging summons circling the character. The skill's own object (a child of the character)
// is the ring's centre and turns endlessly, one turn per rotationSpeed seconds of game time; the
// summons are its children, placed clockwise from straight above, each facing away from the centre.
// Every application of a level (activation, each upgrade) rebuilds the ring with fresh summons and
// restarts the spin at the new rate from the angle the ring already has. The cap is the fixed level
// 10: with fewer records the skill stays on offer and a pick rebuilds the ring from the last record.
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/tween/tween_handle.hpp"
#include "game/skills/leveled_skill.hpp"
#include "game/skills/summon/skill_level_data.hpp"

namespace game {

class GeneralRotatingSummon : public LeveledSkill<GeneralRotatingSummon, SkillLevelData, game::SkillType::SUMMON> {
public:
    std::string skillDescription;  // the authors' note; not read by the game
    // Editor defaults of the skill object; nothing reads them (the level records are used).
    float rotationSpeed = 5, rotationCircleRadius = 2;
    int summonAmount = 1;
    float summonSize = 1, damageMultiplier = 0.6f;
    engine::Ref<engine::GameObject> summonPrefab;  // one summon, carrying a GeneralAttackFromPlayer

    // Works up to maxSkillLevel, not the last record: past it the level stays and the ring is rebuilt.
    void UpgradeSkill() override;
    bool IsMaxLevel() const override { return skillLevel.value >= maxSkillLevel; }

    // Starts the spin and rebuilds the ring for the current level.
    void ApplySkillLevelData() override;
    // One turn per `speed` seconds, continuing from the current angle.
    void RotateAroundPlayer(float speed);
    void UpdateSummonPositions(const SkillLevelData& data);

    // The summons currently on the ring (those destroyed by a rebuild are left out).
    std::vector<engine::GameObject*> Summons() const;

private:
    engine::RuntimeOnly<engine::TweenHandle> spin_;
};

}  // namespace game
