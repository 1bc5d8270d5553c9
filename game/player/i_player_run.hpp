#pragma once
// The run as the character and what meets it (its attacks, the enemies, the pickups, the reaction
// effects, the skills) see it: the spawned character, its vitals, its dashes and its progression. The
// run manager (game/run, which sits above all of them) implements it and hands down the lookup of the
// current run once, so none of them includes it.
namespace game {

class PlayerMovementController;

class IPlayerRun {
public:
    virtual ~IPlayerRun() = default;

    // The character the run spawned; null before there is one.
    virtual PlayerMovementController* Character() const = 0;
    virtual bool IsPlayerDead() const = 0;
    virtual float CurrentHP() const = 0;
    virtual void DamagePlayer(float damage) = 0;
    virtual void HealPlayer(float healAmount) = 0;
    virtual bool CanDash() const = 0;
    virtual void UseDash() = 0;
    virtual bool CanPlayerNormalAttack() const = 0;

    // The run level (1 at the start of a run).
    virtual int CurrentLevel() const = 0;
    virtual void AddExp(float amount) = 0;
    virtual int HeldOrvel() const = 0;
    virtual void AddOrvel(int amount) = 0;

    // The current run; null outside one (no run manager).
    static IPlayerRun* Current() { return lookup_ ? lookup_() : nullptr; }
    static void SetLookup(IPlayerRun* (*lookup)()) { lookup_ = lookup; }

private:
    static inline IPlayerRun* (*lookup_)() = nullptr;
};

}  // namespace game
