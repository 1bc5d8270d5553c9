#pragma once
// Makes the renderer draw sprites in top-down order: what stands higher is drawn behind.
#include "engine/core/component.hpp"

namespace game {

class TransparencySortSetup : public engine::ComponentT<TransparencySortSetup> {
public:
    void Start() override;
};

}  // namespace game
