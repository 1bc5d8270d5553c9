/*
 * Shows one floating damage number or immunity text and gives itself back to the pool.
 * OnObjectSpawn starts the pop and the fade, then the caller sets the text through SetDamage or
 * SetImmune, which also moves the label clear of others. The end of the fade calls ResetPopUp, so
 * disappearTime decides how long the object stays out.
 */
#include "game/popups/damage_pop_up.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "game/elements/element_colors.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/number_text.hpp"
#include "game/popups/floating_text_spacing.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/services.hpp"

namespace game {

namespace {
float LabelAlpha(engine::Label& l) { return l.alpha(); }
void SetLabelAlpha(engine::Label& l, float a) { l.SetAlpha(a); }
}  // namespace

void DamagePopUp::Awake() {
    if (auto* label = damageText.Get()) initialFontSize = label->fontSize();
    else engine::log::Warning("DamagePopUp on " + gameObject()->name() + ": no label to show the damage in.");
    // Remembered once so that each pop scales from the authored size; reading it at spawn could
    // pick up a scale left by an interrupted pop.
    initialScale = transform().localScale();
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) worldUnitsPerCanvasUnit_ = canvas->worldUnitsPerCanvasUnit;
    spacing_ = &Data().Keep<FloatingTextSpacing>();
}

void DamagePopUp::OnObjectSpawn() {
    engine::Label* label = damageText.Get();
    if (!label) return;
    // A show cut short (returned early by someone else) must not finish on the new one.
    pop_.Kill();
    fade_.Kill();
    label->SetAlpha(1);
    engine::Transform& t = transform();
    // The two pop steps take the tween system's default easing.
    pop_ = engine::Tweens::NewSequence()
               .Append(engine::Tweens::Scale(t, initialScale * kPopScale, kPopStepSeconds))
               .Append(engine::Tweens::Scale(t, initialScale, kPopStepSeconds));
    fade_ = engine::Tweens::To(label, LabelAlpha, SetLabelAlpha, 0.f, disappearTime)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this] { ResetPopUp(); });
}

void DamagePopUp::SetDamage(float damage, ElementType elementType, bool isCritical) {
    std::string text = NumberText(damage);
    if (isCritical) {
        // The font size has to change before SetDamageText, whose space estimate is taken from the
        // label. A normal hit sets no size and relies on ResetPopUp having restored it.
        SetCriticalHit();
        text += '!';
    }
    SetDamageText(text, GetColorByElementType(elementType));
}

void DamagePopUp::SetImmune() {
    if (auto* label = damageText.Get()) label->SetFontSize(initialFontSize);
    const LocalizationManager* m = LocalizationManager::Instance.Get();
    // Without a localization manager the label shows the kNotFound text instead of staying blank.
    SetDamageText(m ? m->GetLocalizedValue("EI-Immune") : LocalizationManager::kNotFound, immuneColor);
}

void DamagePopUp::SetDamageText(const std::string& text, engine::Color color) {
    engine::Label* label = damageText.Get();
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
    // Clear of the texts born at this place in this frame and of those still showing, at the pop's
    // largest size.
    engine::Transform& t = transform();
    engine::Vec3 at = t.position();
    // Only the height is adjusted, so the number stays at the x where it was spawned. The text is
    // already set at this point because the estimate reads the label.
    const float y =
        spacing_->PlaceNumber(gameObject(), FloatingTextSpacing::Estimate(*label, at, worldUnitsPerCanvasUnit_, kPopScale));
    if (y != at.y) {
        at.y = y;
        t.SetPosition(at);
    }
}

engine::Color DamagePopUp::GetColorByElementType(ElementType elementType) const {
    return ElementColorOf(*this, elementType);
}

void DamagePopUp::SetCriticalHit() {
    if (auto* label = damageText.Get()) label->SetFontSize(initialFontSize * kCriticalFontScale);
}

void DamagePopUp::ResetPopUp() {
    // Restored before the return, or the next normal hit shown by this object would keep the
    // critical size.
    if (auto* label = damageText.Get()) label->SetFontSize(initialFontSize);
    if (auto* pool = PoolManager::Instance.Get()) {
        pool->ReturnToPool(gameObject());
        return;
    }
    engine::log::Warning("DamagePopUp: no PoolManager to return to; the number is switched off.");
    // Without a pool the object is only switched off, so that the faded label does not stay
    // active.
    gameObject()->SetActive(false);
}

}  // namespace game
