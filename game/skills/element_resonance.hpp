#pragma once
// Element resonance: owning two, and again four, skills of Fyrel, Glacil, Undril or Voltic grants a run
// bonus; the four-skill step adds the same amount again on top of the two-skill step. Terral, Zephal,
// Sylvar and Physical grant nothing. The numbers are authored in assets/elements.json ("resonance"); the
// run manager applies the result after every pick and run reset, and the equipped-skill panel only
// shows it.
#include "game/combat/element_type.hpp"

namespace game {

// The owned skills per ElementType value (Physical ... Null).
using ElementCounts = PerElement<int>;

struct ElementResonanceTuning {
    int twoSkillCount = 2;   // owned skills of one element for the first bonus
    int fourSkillCount = 4;  // ... and for the second, equal one on top
    float fyrelAttackShare = 0.2f;   // of the base attack, per step
    float glacilCritRate = 0.1f;     // per step
    float glacilCritDamage = 0.2f;   // per step
    float undrilHealthShare = 0.2f;  // of the maximum hit points, per step
    float volticMagnetRadius = 0.25f;  // magnet radius multiplier, per step
};

// The run bonuses resonance sets; the others (resistance, dash count, movement speed) it leaves alone.
struct ResonanceBonuses {
    float extraHP = 0, extraAtt = 0, extraCritRate = 0, extraCritDMG = 0, extraMagnetAreaRadiusMultiplier = 0;
    bool undrilActive = false;  // the maximum hit points grew: the hit-point display must follow
    bool volticActive = false;  // the magnet bonus is set: the pickup radius must follow
    bool operator==(const ResonanceBonuses&) const = default;
};

ResonanceBonuses ComputeResonanceBonuses(const ElementCounts& counts, float baseAttack, float maxHealth,
                                         const ElementResonanceTuning& tuning = {});

}  // namespace game
