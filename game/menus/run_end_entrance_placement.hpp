#pragma once
// Puts the run-end entrance beside the character at the moment it shows. A kiting player is far from
// where the run began by the end of its time, so an entrance at a fixed point would be off screen and
// lost; beside the character it is in view and a few steps away.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class RunEndEntrancePlacement : public engine::ComponentT<RunEndEntrancePlacement> {
public:
    // Where the entrance's base stands relative to the character, in world units. The authored value
    // keeps the entrance's glow inside the view and clear of the heads-up display and the sticks.
    engine::Vec2 offsetFromCharacter{2.5f, -1.5f};

    void OnEnable() override;
};

}  // namespace game
