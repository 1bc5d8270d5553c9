// The stage in a fight, headless, drawn by the software renderer at 1280 x 720: Kasrin with automatic
// attack on (the targeting searches every frame) among a crowd held at its size (300 enemies, or the
// second argument) around her, every slain enemy replaced at the spawn ring, with 20 of her arrows in
// flight at all times. Level-ups pay instead of opening the choice panel, so time never stops. Counters:
// the live enemies (mean over the timed frames), the share of timed frames with time stopped and the
// heap allocations per frame. Also counts the heap allocations of one hitbox hit once its tables are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_system.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/player_normal_ranged_projectile.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "bench_crowd.hpp"
#include "bench_stage.hpp"
#include "counting_new.hpp"


namespace {

constexpr int kEnemies = 300;
constexpr int kArrows = 20;
// Timed frames: a fixed count, since every run of the benchmark plays its own minute of warm-up first
// (letting the library find a count would play it four or five times).
constexpr int kTimedFrames = 1200;

struct Fight {
    bench::BenchFolders folders{"aurafall-bench-combat"};
    engine::World world;
    std::vector<engine::Ref<engine::GameObject>> arrows;
    game::PlayerRangedAtt* bow = nullptr;
    engine::Vec2 centre;
    std::unique_ptr<bench::Crowd> crowd;

    explicit Fight(int enemies = kEnemies) {
        content::InstallGame(world);
        game::SharedStats().selectedCharacterIndex = 1;
        game::SharedStats().maxHealth = 1e9f;  // she stands the whole benchmark
        bench::EnterStage(world, 1.f / 60);
        game::GameManager& gm = *game::GameManager::instance.Get();
        gm.currentHP = 1e9f;
        gm.SetAutoAttack(true);
        // Level-ups pay instead of opening the choice panel, which would stop time.
        gm.availableSkills.clear();
        auto* player = gm.playerMovementController.Get();
        bow = player->gameObject()->GetComponentInChildren<game::PlayerRangedAtt>();
        centre = player->transform().position().xy();
        crowd = std::make_unique<bench::Crowd>(world, enemies);
        crowd->Fill(centre);
    }
    // Keeps kArrows in flight, outward in all directions.
    void TopUpArrows() {
        size_t live = 0;
        for (auto& a : arrows)
            if (a) arrows[live++] = a;
        arrows.resize(live);
        for (int i = static_cast<int>(live); i < kArrows; ++i) {
            float a = i * 0.314159f;
            if (auto* p = bow->FireProjectile(centre, {std::cos(a), std::sin(a)}, 6, 1, 1, 1000))
                arrows.emplace_back(p->gameObject());
        }
    }
};

// Argument 1: the renderer's plain copies for unrotated sprites (as the game runs); 0: every sprite
// through the general rotating copy, for comparison on the same machine in the same run.
void BM_CombatFrame(benchmark::State& state) {
    engine::log::Capture quiet;
    Fight fight(static_cast<int>(state.range(1)));
    if (auto* rs = engine::RenderSystem::Get()) rs->plainCopies = state.range(0) != 0;
    for (int i = 0; i < bench::kWarmFrames; ++i) {
        fight.crowd->TopUp(fight.centre, fight.crowd->Live());
        fight.TopUpArrows();
        bench::CollectDrops();
        fight.world.Frame(1.f / 60);
        if (quiet.Entries().size() > 1000) quiet.Clear();
    }
    bench::FrameTally tally;
    int live = fight.crowd->Live();
    for (auto _ : state) {
        fight.crowd->TopUp(fight.centre, live);
        fight.TopUpArrows();
        bench::CollectDrops();
        const long long before = bench::Allocations();
        {
            bench::TracedFrame traced;
            fight.world.Frame(1.f / 60);
        }
        const long long frameAllocations = bench::Allocations() - before;
        state.PauseTiming();
        live = fight.crowd->Live();
        tally.Add(live, frameAllocations);
        if (quiet.Entries().size() > 1000) quiet.Clear();
        state.ResumeTiming();
    }
    tally.Report(state);
    if (auto* rs = engine::RenderSystem::Get()) {
        state.counters["sprites"] = double(rs->spriteCount());
        state.counters["drawn"] = double(rs->spritesDrawn());
    }
}
BENCHMARK(BM_CombatFrame)
    ->ArgNames({"plain", "enemies"})
    ->Args({1, kEnemies})
    ->Args({0, kEnemies})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTimedFrames);

// One hit of a player hitbox on a live enemy, its cooldown table warm: heap allocations per hit.
void BM_HitAllocations(benchmark::State& state) {
    engine::log::Capture quiet;
    Fight fight;
    fight.world.Frame(1.f / 60);
    engine::GameObject* go = fight.world.CreateObject("BenchHitbox");
    auto* box = go->AddComponent<game::GeneralAttackFromPlayer>();
    std::vector<engine::Collider2D*> targets;
    for (auto* e : fight.world.FindObjectsOfType<game::BasicEnemy>())
        if (auto* c = e->gameObject()->GetComponent<engine::Collider2D>()) targets.push_back(c);
    game::SharedStats().baseAttack = 0;  // no kills: the same enemies all along
    double t = 1000;
    for (auto* c : targets) box->ApplyDamage(c);  // warm the tables
    long hits = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        t += 1.0;
        fight.world.clock().time = t;
        for (auto* c : targets) box->ApplyDamage(c), ++hits;
    }
    state.counters["allocationsPerHit"] = double(bench::Allocations() - before) / double(hits ? hits : 1);
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_HitAllocations)->Iterations(20);

}  // namespace
