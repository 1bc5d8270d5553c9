#pragma once
// The run's bonuses on top of the character's permanent stats: what the damage rules, the movement,
// the magnet and the skills add, written only by the element resonance count and zeroed by every run
// reset. The run manager (game/run, which sits above every folder that reads them) is one, and hands
// down the lookup of the current run once, so no reader includes it.
namespace game {

struct RunBonuses {
    float extraHP = 0, extraAtt = 0, extraResistance = 0;
    int extraDashCount = 0;
    float extraCritRate = 0, extraCritDMG = 0, extraMovementSpeedMultiplier = 0, extraMagnetAreaRadiusMultiplier = 0;

    // The current run's bonuses; null outside a run (no run manager), where every bonus reads as 0.
    static RunBonuses* Current() { return lookup_ ? lookup_() : nullptr; }
    static void SetLookup(RunBonuses* (*lookup)()) { lookup_ = lookup; }

private:
    static inline RunBonuses* (*lookup_)() = nullptr;
};

}  // namespace game
