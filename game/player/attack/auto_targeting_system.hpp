#pragma once
// The stage's automatic targeting: whether normal attacks aim themselves at the nearest enemy. The
// heads-up display's switch turns it on and off through the run manager.
#include "engine/core/component.hpp"

namespace game {

class AutoTargetingSystem : public engine::ComponentT<AutoTargetingSystem> {
public:
    bool isAutoAttackEnabled = true;
};

}  // namespace game
