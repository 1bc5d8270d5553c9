#include "game/skills/element_resonance.hpp"

namespace game {

ResonanceBonuses ComputeResonanceBonuses(const ElementCounts& counts, float baseAttack, float maxHealth,
                                         const ElementResonanceTuning& tuning) {
    auto at = [&](ElementType e) { return counts[ElementIndex(e)]; };
    ResonanceBonuses b;
    // Summed step by step (not multiplied by the steps reached) so that the floats come out as they
    // always have.
    for (int step : {tuning.twoSkillCount, tuning.fourSkillCount}) {
        if (at(ElementType::Fyrel) >= step) b.extraAtt += tuning.fyrelAttackShare * baseAttack;
        if (at(ElementType::Glacil) >= step) {
            b.extraCritRate += tuning.glacilCritRate;
            b.extraCritDMG += tuning.glacilCritDamage;
        }
        if (at(ElementType::Undril) >= step) b.extraHP += tuning.undrilHealthShare * maxHealth;
        if (at(ElementType::Voltic) >= step) b.extraMagnetAreaRadiusMultiplier += tuning.volticMagnetRadius;
    }
    b.undrilActive = at(ElementType::Undril) >= tuning.twoSkillCount;
    b.volticActive = at(ElementType::Voltic) >= tuning.twoSkillCount;
    return b;
}

}  // namespace game
