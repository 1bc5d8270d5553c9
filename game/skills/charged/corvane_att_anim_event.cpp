/*
 * Passes the animation's fade event on to the linked beam skill, whose FadeToIdle leaves the
 * fading state.
 */
#include "game/skills/charged/corvane_att_anim_event.hpp"

#include "game/skills/charged/corvane_special_charged_att_skill.hpp"

namespace game {

void CorvaneAttAnimEvent::DeclareOperations(engine::Operations<CorvaneAttAnimEvent>& ops) {
    ops.Add<&CorvaneAttAnimEvent::FadeOutEvent>("FadeOutEvent");
}

void CorvaneAttAnimEvent::FadeOutEvent() {
    // Without a linked skill the event does nothing.
    if (auto* skill = corvaneSpecialChargedAttSkill.Get()) skill->FadeToIdle();
}

}  // namespace game
