/*
 * Switches the two marks first, then sets the icon on the one now shown, using the element's value
 * as index; an index out of range still leaves the marks switched.
 */
#include "game/interactables/resonate_hint_behaviour.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void ResonateHintBehaviour::SetResonateState(bool isResonated, ElementType element) {
    if (auto* on = resonateOn.Get()) on->SetActive(isResonated);
    if (auto* off = resonateOff.Get()) off->SetActive(!isResonated);
    const int index = static_cast<int>(element);
    if (index < 0 || index >= static_cast<int>(elementSprites.size())) return;
    engine::Image* icon = isResonated ? elementTypeImageOn.Get() : elementTypeImageOff.Get();
    if (icon) icon->sprite = elementSprites[static_cast<size_t>(index)];
}

}  // namespace game
