/*
 * Plants one field per cast and passes the level's numbers on through Initialize, which also
 * starts the field's routine.
 */
#include "game/skills/autocast/mirel_thornspark_auto_cast_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/skills/autocast/thornspark_skill_behaviour.hpp"

namespace game {

void MirelThornsparkAutoCastSkill::AutoCast() {
    if (!thornsparkPrefab) return;
    const ThornsparkLevelData& r = CastRecord();
    engine::GameObject* field = engine::world().Instantiate(thornsparkPrefab.Get(), transform().position(), engine::Rotation{});
    // Without this call the field would never strike or remove itself.
    if (auto* f = field->GetComponent<ThornsparkSkillBehaviour>()) f->Initialize(r.size, r.damageMultiplier, r.targetLimit, r.lifeTime);
}

}  // namespace game
