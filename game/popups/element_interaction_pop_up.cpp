/*
 * Runs one reaction label from spawn to its return to the pool. OnObjectSpawn shifts the object
 * sideways and starts the rise and the fade; a reaction's setter then goes through ShowReaction,
 * SetLocalized and SetInteraction to fill in the text. SetInteraction also asks the world's
 * FloatingTextSpacing for a free height, and Lift restarts the rise from there. Awake has to come
 * first, since SetInteraction uses the spacing it stores. The fade's completion, not the rise's,
 * ends the show.
 */
#include "game/popups/element_interaction_pop_up.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "game/popups/floating_text_spacing.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/services.hpp"

namespace game {

namespace {
float LabelAlpha(engine::Label& l) { return l.alpha(); }
void SetLabelAlpha(engine::Label& l, float a) { l.SetAlpha(a); }
}  // namespace

engine::Vec3 ElementInteractionPopUp::ApplySideOffset(engine::Transform& t) {
    const float u = engine::Random::Value();
    const float dx = u < 0.5f ? engine::Random::Range(-1.f, -0.4f) : engine::Random::Range(0.4f, 1.f);
    const float dy = engine::Random::Range(-0.5f, 0.5f);
    engine::Vec3 p = t.position() + engine::Vec3{dx, dy, 0};
    t.SetPosition(p);
    return p;
}

void ElementInteractionPopUp::Awake() {
    // With no canvas on this object the default of 0.01 stays.
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) worldUnitsPerCanvasUnit_ = canvas->worldUnitsPerCanvasUnit;
    spacing_ = &Data().Keep<FloatingTextSpacing>();
}

void ElementInteractionPopUp::OnObjectSpawn() {
    engine::Label* label = interactionText.Get();
    if (!label) {
        engine::log::Warning("ElementInteractionPopUp on " + gameObject()->name() + ": no label to show the reaction in.");
        return;
    }
    // A show cut short by an early return must not end this one.
    rise_.Kill();
    fade_.Kill();
    engine::Transform& t = transform();
    const engine::Vec3 at = ApplySideOffset(t);
    // Measured after the side offset: a label moved to y = 2.3 ends at 2.9. FloatingTextSpacing
    // reads this through RiseEnd to keep the whole way up clear.
    riseEnd_ = at.y + kRise;
    rise_ = engine::Tweens::MoveY(t, riseEnd_.value, disappearTime).SetEase(engine::Ease::OutQuad);
    fade_ = engine::Tweens::To(label, LabelAlpha, SetLabelAlpha, 0.f, disappearTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            if (auto* pool = PoolManager::Instance.Get()) {
                pool->ReturnToPool(gameObject());
                return;
            }
            engine::log::Warning("ElementInteractionPopUp: no PoolManager to return to; the label is switched off.");
            gameObject()->SetActive(false);
        });
}

void ElementInteractionPopUp::FrozenInteraction() { ShowReaction(ElementReaction::Frozen); }
void ElementInteractionPopUp::MeltInteraction() { ShowReaction(ElementReaction::Melt); }
void ElementInteractionPopUp::VaporizeInteraction() { ShowReaction(ElementReaction::Vaporize); }
void ElementInteractionPopUp::VolticChargedInteraction() { ShowReaction(ElementReaction::VolticCharged); }
void ElementInteractionPopUp::OverloadInteraction() { ShowReaction(ElementReaction::Overloaded); }
void ElementInteractionPopUp::SuperconductInteraction() { ShowReaction(ElementReaction::Superconduct); }
void ElementInteractionPopUp::SwirlInteraction() { ShowReaction(ElementReaction::Swirl); }

PerReaction<std::string> ElementInteractionPopUp::DefaultLabelKeys() {
    PerReaction<std::string> keys;
    const ReactionTable builtIn = ReactionTable::BuiltIn();
    for (std::size_t i = 0; i < kReactionCount; ++i) keys[i] = builtIn.kinds[i].labelKey;
    return keys;
}

// Gives the field itself, not a copy, so UseReactionTable can write through it.
engine::Color* ElementInteractionPopUp::ReactionColor(ElementReaction reaction) {
    switch (reaction) {
        case ElementReaction::Frozen: return &frozenColor;
        case ElementReaction::Melt: return &meltColor;
        case ElementReaction::Vaporize: return &vaporizeColor;
        case ElementReaction::Swirl: return &swirlColor;
        case ElementReaction::Overloaded: return &overloadColor;
        case ElementReaction::Superconduct: return &superconductColor;
        case ElementReaction::VolticCharged: return &volticChargedColor;
        case ElementReaction::None: break;
    }
    return nullptr;
}

void ElementInteractionPopUp::ShowReaction(ElementReaction reaction) {
    const engine::Color* color = ReactionColor(reaction);
    // A reaction without a colour leaves the label's text as it was; the motion begun at spawn
    // goes on.
    if (!color) return;
    // The key is held as a string, so the lookup makes no temporary text.
    SetLocalized(labelKeys[ReactionIndex(reaction)], *color);
}

void ElementInteractionPopUp::UseReactionTable(const ReactionTable& table) {
    // Starts at 1 to skip None, whose null colour pointer would be dereferenced below.
    for (std::size_t i = 1; i < kReactionCount; ++i) {
        const auto r = static_cast<ElementReaction>(i);
        labelKeys[i] = table.Kind(r).labelKey;
        *ReactionColor(r) = table.Kind(r).labelColor;
    }
}

void ElementInteractionPopUp::SetLocalized(const std::string& key, engine::Color color) {
    // Read when set, so a label shown after a language switch is in the new language.
    const LocalizationManager* m = LocalizationManager::Instance.Get();
    // Without a manager the not-found text is shown instead of nothing.
    SetInteraction(m ? m->GetLocalizedValue(key) : LocalizationManager::kNotFound, color);
}

void ElementInteractionPopUp::SetInteraction(const std::string& text, engine::Color color) {
    engine::Label* label = interactionText.Get();
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
    // Text goes in before this because the box is measured from the label's current text. Scale is
    // 1, as this label has no pop.
    const FloatingTextSpacing::Box box =
        FloatingTextSpacing::Estimate(*label, transform().position(), worldUnitsPerCanvasUnit_, 1.f);
    const float y = spacing_->PlaceLabel(this, box);
    // PlaceLabel hands back the same height when nothing is in the way or the frame's limit is
    // passed, so the exact comparison holds.
    if (y != box.y) Lift(y - box.y);
}

// Also called by PlaceNumber when a number born later in the frame covers this label. The old rise
// must be killed, as it still heads for the old end. From y = 2 with dy = 0.5, the label restarts
// at 2.5 and ends at 3.1; the fade keeps its own clock.
void ElementInteractionPopUp::Lift(float dy) {
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    p.y += dy;
    t.SetPosition(p);
    rise_.Kill();
    riseEnd_ = p.y + kRise;
    rise_ = engine::Tweens::MoveY(t, riseEnd_.value, disappearTime).SetEase(engine::Ease::OutQuad);
}

}  // namespace game
