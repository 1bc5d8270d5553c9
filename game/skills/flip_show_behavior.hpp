#pragma once
// Sits on the appearance state of a choice card's animation: when the card has flipped in and the
// state is left, the card stands straight again whatever angle the flip ended on.
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"

namespace game {

class FlipShowBehavior : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator) override;
};

}  // namespace game
