#pragma once
// Authored reactions to a trigger: when a collider whose object carries the tag enters this object's
// trigger, the bound named operations run in order (an entrance that starts its effect, a pad that
// opens a door). Bindings are checked when the content is built.
#include <string>
#include <vector>

#include "engine/core/binding.hpp"
#include "engine/core/component.hpp"

namespace engine {

class TriggerEvents : public ComponentT<TriggerEvents> {
public:
    std::string requiredTag;  // empty: any collider
    std::vector<OperationBinding> onEnter;

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace engine
