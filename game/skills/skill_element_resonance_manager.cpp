/*
 * Tallies the owned skills per element and turns the tally into run bonuses. The run is looked up
 * once, in Awake; if there was none then, the other two methods do nothing.
 */
#include "game/skills/skill_element_resonance_manager.hpp"

#include "game/progress/player_base_stats.hpp"
#include "game/combat/run_bonuses.hpp"
#include "game/services.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/i_skill_run.hpp"

namespace game {

void SkillElementResonanceManager::Awake() { gameManager = ISkillRun::Current(); }

void SkillElementResonanceManager::UpdateElementResonances() {
    ISkillRun* run = gameManager.Get();
    if (!run) return;
    std::array<int, 9> counts{};
    for (const auto& ref : run->OwnedSkills())
        if (ISkill* s = ref.Get()) {
            const int e = static_cast<int>(s->ElementType());
            // Values outside 0 to 8 have no counter and are skipped.
            if (e >= 0 && e < 9) ++counts[static_cast<size_t>(e)];
        }
    ApplyResonanceEffects(counts);
}

void SkillElementResonanceManager::ApplyResonanceEffects(const std::array<int, 9>& counts) {
    ISkillRun* run = gameManager.Get();
    if (!run) return;
    const PlayerBaseStats& stats = StatsOr(run->RunStats());
    RunBonuses& bonus = run->Bonuses();
    // Zeroed first so that repeated recounts do not add up: with a base attack of 10 and two Fyrel
    // skills, extraAtt is 2 after every call.
    bonus.extraHP = bonus.extraAtt = bonus.extraResistance = 0;
    if (counts[static_cast<size_t>(ElementType::Fyrel)] >= 2) bonus.extraAtt += 0.2f * stats.baseAttack;
    if (counts[static_cast<size_t>(ElementType::Glacil)] >= 2) bonus.extraResistance += 0.1f;
}

}  // namespace game
