#pragma once
// Makes a button grow, bracket its label as 「label」 and play a sound while the pointer is over it.
// The grow step runs on unscaled time so it also works on panels that stop the game; its settle step
// runs on game time, so a button on such a panel stays at its full size until the pointer leaves.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

class ButtonHover : public engine::ComponentT<ButtonHover>, public engine::IPointerHandler {
public:
    SoundClip hoverSound;                 // optional
    engine::Ref<engine::Label> buttonText;  // optional
    std::string originalText;             // the label before the brackets were added

    static constexpr float kGrowScale = 1.5f;
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kSettleScale = 1.2f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kShrinkSeconds = 0.2f;

    void OnPointerEnter(const engine::PointerData&) override;
    void OnPointerExit(const engine::PointerData&) override;
    // A button hidden while hovered (its click closed the panel) counts as left at once, so it shows
    // unbracketed at its normal size the next time its panel opens.
    void OnDisable() override;

    bool isHovered() const { return hovered_.value; }

private:
    engine::RuntimeOnly<bool> hovered_;
};

}  // namespace game
