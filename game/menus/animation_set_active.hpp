#pragma once
// Switches its own object off from an animation event at the end of a closing animation.
#include "engine/core/component.hpp"

namespace game {

class AnimationSetActive : public engine::ComponentT<AnimationSetActive> {
public:
    static void DeclareOperations(engine::Operations<AnimationSetActive>& ops);
    void SetSelfActiveFalse();
};

}  // namespace game
