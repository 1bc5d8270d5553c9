#pragma once
// The plus sign and healed amount that float up over the player and fade on game time. Not pooled: the
// run manager copies the heal-text template for every heal, and the copy destroys itself at the end.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace game {

class HealPopUp : public engine::ComponentT<HealPopUp> {
public:
    engine::Ref<engine::Label> healAmountText;
    float disappearTime = 1.f;

    static constexpr float kRise = 0.2f;

    // Shows "+n" (n rounded half to even: 12.5 -> +12, 13.5 -> +14) and starts floating.
    void SetHealAmount(float amount);
    void StartFloating();
};

}  // namespace game
