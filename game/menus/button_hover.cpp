/*
 * Drives a button's scale and label from pointer events, with one hovered flag telling whether the
 * label is bracketed and originalText holds the text to restore.
 */
#include "game/menus/button_hover.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

void ButtonHover::OnPointerEnter(const engine::PointerData&) {
    engine::GameObject* go = gameObject();
    // Stops a shrink still running from a quick exit, which would otherwise pull the same scale
    // the other way.
    engine::Tweens::Kill(go);
    engine::Transform* t = &transform();
    engine::Tweens::Scale(*t, kGrowScale, kGrowSeconds).SetUpdate(true).OnComplete([t] {
        engine::Tweens::Scale(*t, kSettleScale, kSettleSeconds).SetEase(engine::Ease::OutQuad);
    });
    if (engine::Label* label = buttonText.Get()) {
        // A second enter without an exit must not bracket the brackets.
        if (!hovered_.value) originalText = label->text();
        label->SetText("「" + originalText + "」");
    }
    hovered_ = true;
    if (hoverSound)
        if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(hoverSound);
}

void ButtonHover::OnPointerExit(const engine::PointerData&) {
    engine::Tweens::Kill(gameObject());
    engine::Tweens::Scale(transform(), 1.f, kShrinkSeconds).SetUpdate(true);
    // Without a preceding enter, originalText may be empty or stale, so the label is left alone.
    if (engine::Label* label = buttonText.Get(); label && hovered_.value) label->SetText(originalText);
    hovered_ = false;
}

void ButtonHover::OnDisable() {
    if (!hovered_.value) return;
    engine::Tweens::Kill(gameObject());
    // Sets the scale directly, as a tween would need further frames to finish.
    transform().SetLocalScale({1, 1, 1});
    if (engine::Label* label = buttonText.Get()) label->SetText(originalText);
    hovered_ = false;
}

}  // namespace game
