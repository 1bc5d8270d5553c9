#include "game/enemies/enemy_spawn_positions_follower.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/names.hpp"

namespace game {
namespace {
// While there is no player (the first frames of a stage), look for one this often, not every frame.
constexpr float kSearchEvery = 0.25f;
}  // namespace

void EnemySpawnPositionsFollower::Update() {
    engine::GameObject* player = player_.Get();
    if (!player) {
        const float now = engine::Time::unscaledTime();
        if (now < nextSearch_.value) return;
        nextSearch_ = now + kSearchEvery;
        player = engine::world().FindWithTag(names::kPlayerTag);
        if (!player) return;
        player_ = player;
    }
    const engine::Vec3 p = player->transform().position();
    transform().SetPosition({p.x, p.y, transform().position().z});
}

}  // namespace game
