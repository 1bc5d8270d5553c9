#include "game/skills/skill_element_resonance_manager.hpp"

#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "game/skills/i_skill.hpp"

namespace game {

void SkillElementResonanceManager::Awake() { gameManager = GameManager::instance; }

void SkillElementResonanceManager::UpdateElementResonances() {
    GameManager* gm = gameManager.Get();
    if (!gm) return;
    std::array<int, 9> counts{};
    for (const auto& ref : gm->playerSkills)
        if (ISkill* s = ref.Get()) {
            const int e = static_cast<int>(s->ElementType());
            if (e >= 0 && e < 9) ++counts[static_cast<size_t>(e)];
        }
    ApplyResonanceEffects(counts);
}

void SkillElementResonanceManager::ApplyResonanceEffects(const std::array<int, 9>& counts) {
    GameManager* gm = gameManager.Get();
    if (!gm) return;
    const PlayerBaseStats& stats = StatsOr(gm->PBS);
    gm->extraHP = gm->extraAtt = gm->extraResistance = 0;
    if (counts[static_cast<size_t>(ElementType::Fyrel)] >= 2) gm->extraAtt += 0.2f * stats.baseAttack;
    if (counts[static_cast<size_t>(ElementType::Glacil)] >= 2) gm->extraResistance += 0.1f;
}

}  // namespace game
