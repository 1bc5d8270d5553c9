#pragma once
// Sits on the beam's animator object and relays the end of the "Fade" animation to the beam skill.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class CorvaneSpecialChargedAttSkill;

class CorvaneAttAnimEvent : public engine::ComponentT<CorvaneAttAnimEvent> {
public:
    engine::Ref<CorvaneSpecialChargedAttSkill> corvaneSpecialChargedAttSkill;

    static void DeclareOperations(engine::Operations<CorvaneAttAnimEvent>& ops);

    // Called by the "Fade" animation's event when the fade is over.
    void FadeOutEvent();
};

}  // namespace game
