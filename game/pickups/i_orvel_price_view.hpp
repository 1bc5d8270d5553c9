#pragma once
// What shows a price in orvel that the held orvel may or may not pay (the skill choice panel's
// re-roll button): a collected orvel has it look again. The panel (game/skills, above this folder)
// implements it and hands down the lookup of the shown one once, so no pickup includes it.
namespace game {

class IOrvelPriceView {
public:
    virtual ~IOrvelPriceView() = default;
    virtual void UpdateRefreshUI() = 0;

    // The view shown now; null when there is none.
    static IOrvelPriceView* Current() { return lookup_ ? lookup_() : nullptr; }
    static void SetLookup(IOrvelPriceView* (*lookup)()) { lookup_ = lookup; }

private:
    static inline IOrvelPriceView* (*lookup_)() = nullptr;
};

}  // namespace game
