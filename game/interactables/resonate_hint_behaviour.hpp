#pragma once
// The mark over the character that tells whether its attacks resonate with a shrine's element, and
// with which: the shrine calls SetResonateState on every toggle.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "game/combat/element_type.hpp"

namespace game {

class ResonateHintBehaviour : public engine::ComponentT<ResonateHintBehaviour> {
public:
    engine::Ref<engine::GameObject> resonateOn;
    engine::Ref<engine::GameObject> resonateOff;
    engine::Ref<engine::Image> elementTypeImageOn;
    engine::Ref<engine::Image> elementTypeImageOff;
    std::vector<engine::SpriteRef> elementSprites;  // indexed by ElementType value

    // Shows the resonating or the resting mark with the element's icon. An element without an icon
    // keeps the icon the mark already shows.
    void SetResonateState(bool isResonated, ElementType element);
};

}  // namespace game
