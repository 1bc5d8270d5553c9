#pragma once
// The name of an elemental reaction that jumps to one side of the enemy where it happened, rises and
// fades on game time. A pooled object of the "EInteractionText" pool: the spawn starts the motion, the
// reaction's setter gives the localized name and colour, and the end of the fade returns it.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/element_reaction.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

class FloatingTextSpacing;

class ElementInteractionPopUp : public engine::ComponentT<ElementInteractionPopUp>, public IPooledObject {
public:
    engine::Ref<engine::Label> interactionText;
    engine::Color frozenColor{0, 1, 1, 1};
    engine::Color meltColor{1, 0, 0, 1};
    engine::Color vaporizeColor{0, 0, 1, 1};
    engine::Color volticChargedColor{1, 235 / 255.f, 4 / 255.f, 1};
    engine::Color overloadColor{1, 0, 1, 1};
    engine::Color superconductColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color swirlColor{0, 1, 1, 1};
    float disappearTime = 0.6f;
    // The localization key of each reaction's text, by reaction (empty for None).
    PerReaction<std::string> labelKeys = DefaultLabelKeys();

    static constexpr float kRise = 0.6f;

    void Awake() override;
    void OnObjectSpawn() override;

    void FrozenInteraction();
    void MeltInteraction();
    void VaporizeInteraction();
    void VolticChargedInteraction();
    void OverloadInteraction();
    void SuperconductInteraction();
    void SwirlInteraction();
    // The label of one reaction, by reaction: its key's localized text in its colour. None shows nothing.
    void ShowReaction(ElementReaction reaction);
    // Takes the label keys and colours of `table`.
    void UseReactionTable(const ReactionTable& table);
    // The colour field of a reaction (frozenColor ... swirlColor); null for None.
    engine::Color* ReactionColor(ElementReaction reaction);
    void SetInteraction(const std::string& text, engine::Color color);
    // Moves the label up by dy, with its rise, to clear a text born at its place in the same frame.
    void Lift(float dy);
    // The height its rise ends at (texts born later keep clear of the whole way up).
    float RiseEnd() const { return riseEnd_.value; }

    // Moves a floating text clearly to the left or the right of where it appeared (never straight
    // up, so stacked labels stay readable) and a little up or down; returns the moved position.
    static engine::Vec3 ApplySideOffset(engine::Transform& t);

private:
    static PerReaction<std::string> DefaultLabelKeys();
    void SetLocalized(const std::string& key, engine::Color color);

    // The running show, ended when a new one starts (the label may sit on a child, so killing the
    // object's tweens would miss its fade).
    engine::TweenHandle rise_;
    engine::TweenHandle fade_;
    engine::RuntimeOnly<float> worldUnitsPerCanvasUnit_ = 0.01f;  // of its canvas, taken when created
    engine::RuntimeOnly<FloatingTextSpacing*> spacing_{nullptr};   // its world's, taken when created
    engine::RuntimeOnly<float> riseEnd_;
};

}  // namespace game
