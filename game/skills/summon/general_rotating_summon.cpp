#include "game/skills/summon/general_rotating_summon.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/player/attack/general_attack_from_player.hpp"

namespace game {

void GeneralRotatingSummon::UpgradeSkill() {
    if (skillLevel.value > maxSkillLevel - 1) return;
    // Past the last record the level stays, but the ring is still rebuilt from that record.
    skillLevel = std::min(skillLevel.value + 1, RecordCount());
    ApplySkillLevelData();
}

void GeneralRotatingSummon::ApplySkillLevelData() {
    const SkillLevelData* r = ClampedRecord();
    if (!r) return;
    RotateAroundPlayer(r->rotationSpeed);
    UpdateSummonPositions(*r);
}

void GeneralRotatingSummon::RotateAroundPlayer(float speed) {
    spin_.Kill();
    // Relative and incremental: each loop adds a turn to where the last one ended, and the first starts
    // from whatever angle the ring has now.
    spin_ = engine::Tweens::RotateBy(transform(), 360.f, speed)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
}

void GeneralRotatingSummon::UpdateSummonPositions(const SkillLevelData& data) {
    engine::World& w = engine::world();
    // The skill object holds nothing but its summons. Copy the list: destroying edits it at the flush.
    const std::vector<engine::GameObject*> old = transform().children();
    for (engine::GameObject* child : old) {
        if (!child->Alive()) continue;
        engine::Tweens::Kill(child, false);
        w.Destroy(child);
    }
    if (!summonPrefab) return;
    const int n = data.summonAmount;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* summon = w.Instantiate(summonPrefab.Get(), gameObject());
        const float a = static_cast<float>(i) * 360.f / static_cast<float>(n);
        const float rad = a * engine::mathf::kDeg2Rad;
        engine::Transform& t = summon->transform();
        t.SetLocalPosition({data.rotationCircleRadius * std::sin(rad), data.rotationCircleRadius * std::cos(rad), 0});
        t.SetLocalScale({data.summonSize, data.summonSize, data.summonSize});
        t.SetLocalRotation({-a, false});
        if (auto* hit = summon->GetComponent<GeneralAttackFromPlayer>()) hit->damageMultiplier = data.damageMultiplier;
    }
}

std::vector<engine::GameObject*> GeneralRotatingSummon::Summons() const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* child : transform().children())
        if (child->Alive()) out.push_back(child);
    return out;
}

}  // namespace game
