#pragma once
// Whether the world has heard of a stat out of range; a hand-edited save is read once a run, and a
// collider resized every frame must not repeat the line. The flags are kept with the world's game data
// (game/data, which sits above this folder and hands down their lookup once), so each world hears
// every warning again; a program without game data keeps one set for the process.
namespace game {

struct UsableStatWarnings {
    bool magnetAreaRadius = false;
    bool moveSpeedMultiplier = false;

    // The current world's flags.
    static UsableStatWarnings& Current() {
        if (lookup_) return lookup_();
        static UsableStatWarnings process;
        return process;
    }
    static void SetLookup(UsableStatWarnings& (*lookup)()) { lookup_ = lookup; }

private:
    static inline UsableStatWarnings& (*lookup_)() = nullptr;
};

}  // namespace game
