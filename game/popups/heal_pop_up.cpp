/*
 * Writes a heal amount into the label and lets the text drift up and fade once; the copy is
 * destroyed when the fade ends, or at once if it has no label.
 */
#include "game/popups/heal_pop_up.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/popups/element_interaction_pop_up.hpp"

namespace game {

namespace {
float LabelAlpha(engine::Label& l) { return l.alpha(); }
void SetLabelAlpha(engine::Label& l, float a) { l.SetAlpha(a); }
}  // namespace

// An infinite or NaN amount is shown as "+0".
void HealPopUp::SetHealAmount(float amount) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    // Adding 0 turns the -0 of a small negative amount into 0.
    const double n = std::isfinite(amount) ? std::nearbyint(static_cast<double>(amount)) + 0.0 : 0.0;
    // The largest float has 39 digits before the point, so signs and terminator still fit.
    char text[48];
    std::snprintf(text, sizeof text, "+%.0f", n);
    if (auto* label = healAmountText.Get()) label->SetText(text);
    StartFloating();
}

void HealPopUp::StartFloating() {
    engine::Label* label = healAmountText.Get();
    if (!label) {
        engine::log::Warning("HealPopUp on " + gameObject()->name() + ": no label; the heal text is removed.");
        engine::Destroy(gameObject());
        return;
    }
    engine::Transform& t = transform();
    // Shifted first, since the rise of 0.2 is measured from the new height.
    const engine::Vec3 at = ElementInteractionPopUp::ApplySideOffset(t);
    engine::Tweens::MoveY(t, at.y + kRise, disappearTime).SetEase(engine::Ease::OutQuad);
    engine::Tweens::To(label, LabelAlpha, SetLabelAlpha, 0.f, disappearTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { engine::Destroy(gameObject()); });
}

}  // namespace game
