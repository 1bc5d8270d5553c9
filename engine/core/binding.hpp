#pragma once
// A named operation bound by authored data (a button's click, an animation event, a feedback event).
// Binding checks the name at content build time: an unknown operation throws ContentError.
#include <string>

#include "engine/core/game_object.hpp"

namespace engine {

struct OperationBinding {
    Ref<Component> target;
    OperationTable::Fn fn = nullptr;
    OperationArg arg;
    std::string name;

    static OperationBinding Bind(GameObject* target, std::string operation, OperationArg arg = {});
    // Runs the operation; false (and nothing happens) when the target is gone.
    bool Call() const;
};

}  // namespace engine
