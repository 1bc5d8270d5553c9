#pragma once
// Keeps the stage's ring of spawn points centred on the player, so waves always come from just
// outside the view, wherever the player has walked.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"

namespace game {

class EnemySpawnPositionsFollower : public engine::ComponentT<EnemySpawnPositionsFollower> {
public:
    void Update() override;

private:
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> player_;
    engine::RuntimeOnly<float> nextSearch_{0.f};
};

}  // namespace game
