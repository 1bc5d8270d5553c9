#include "content/scenes/stage_enemies.hpp"

#include <cmath>

#include "content/templates/enemies.hpp"
#include "engine/core/game_object.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_spawn_positions_follower.hpp"
#include "game/enemies/enemy_spawner.hpp"

namespace content {
namespace {

// A point `t` of the way (0..1) round the rectangle's outline, starting at its right middle and going
// anticlockwise.
engine::Vec3 OnRing(float t) {
    const float w = kSpawnRingHalfWidth, h = kSpawnRingHalfHeight;
    const float perimeter = 4 * (w + h);
    float d = std::fmod(t, 1.f) * perimeter;
    const float legs[] = {h, 2 * w, 2 * h, 2 * w, h};
    const engine::Vec3 corners[] = {{w, 0, 0}, {w, h, 0}, {-w, h, 0}, {-w, -h, 0}, {w, -h, 0}};
    const engine::Vec3 dirs[] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        if (d <= legs[i]) return {corners[i].x + dirs[i].x * d, corners[i].y + dirs[i].y * d, 0};
        d -= legs[i];
    }
    return {w, 0, 0};
}

void SpawnRing(engine::World& w) {
    engine::GameObject* ring = w.CreateObject("EnemySpawnPositions");
    ring->SetTag("EnemySpawnPositions");
    ring->AddComponent<game::EnemySpawnPositionsFollower>();
    for (int i = 0; i < game::EnemySpawner::kNormalSpawnPointCount; ++i) {
        engine::GameObject* p = w.CreateObject("NormalSpawnPos", ring);
        // Offset by half a step so that no point sits exactly on a corner.
        p->transform().SetLocalPosition(OnRing((i + 0.5f) / game::EnemySpawner::kNormalSpawnPointCount));
    }
    // The elite comes from the left edge, the small boss from above, a little further out: they are big.
    w.CreateObject("EliteSpawnPos", ring)->transform().SetLocalPosition({-kSpawnRingHalfWidth - 1, 0, 0});
    w.CreateObject("SmallBossSpawnPos", ring)->transform().SetLocalPosition({0, kSpawnRingHalfHeight + 1.5f, 0});
}

}  // namespace

void BuildStageEnemies(engine::World& w) {
    const EnemyRoster& roster = StageEnemyRoster();
    const auto& templates = EnemyTemplates(w);

    auto* pools = w.CreateObject("EnemyPoolManager")->AddComponent<game::EnemyPoolManager>();
    for (size_t i = 0; i < roster.roster.size() && i < templates.size(); ++i)
        pools->items.push_back({templates[i], roster.roster[i].pool, {}});

    SpawnRing(w);

    auto* spawner = w.CreateObject("EnemySpawner")->AddComponent<game::EnemySpawner>();
    spawner->initialNormalEnemies = roster.initialNormalEnemies;
    spawner->afterNormalEnemies = roster.afterNormalEnemies;
    spawner->eliteEnemies = roster.eliteEnemies;
    spawner->smallBossEnemies = roster.smallBossEnemies;
    spawner->UseWaves(roster.waves);
}

}  // namespace content
