// The drops on the real stage, simulation only (no renderer: drawing is the stage frame benchmark's
// business): a frame with 2,000 gems and coins resting on the ground against the same frame without
// them, and the frames in which a super magnet pulls every one of them to the character and they all
// arrive together. The wave spawner is switched off so both sides see the same field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "content/layers.hpp"
#include "content/setup.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/enemy_spawner.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/pickups/s_magnet_collectable.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "bench_stage.hpp"

namespace {
constexpr float kFrame = 1.f / 60;

// The stage as the game runs it, without the render module.
struct Stage {
    Stage() {
        content::InstallGameWithoutRendering(world);
        bench::EnterStage(world, kFrame);
        if (auto* spawner = world.FindObjectOfType<game::EnemySpawner>()) spawner->gameObject()->SetActive(false);
        // Level-ups pay instead of opening the choice panel, so time keeps running.
        game::GameManager::instance->availableSkills.clear();
        for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    }
    engine::Vec3 Character() const {
        return game::GameManager::instance->playerMovementController->transform().position();
    }
    // Gems and coins on a ring of rows well outside the magnet area, left to arm and settle.
    void Scatter(int count) {
        auto& drops = *game::DropPoolManager::instance.Get();
        const engine::Vec3 c = Character();
        for (int i = 0; i < count; ++i) {
            const float x = c.x + 6.f + static_cast<float>(i % 50) * 0.5f;
            const float y = c.y - 12.f + static_cast<float>(i / 50) * 0.6f;
            if (i % 2 == 0) {
                drops.GetFromPoolOrCreate("ExpGem", {x, y, 0})->GetComponent<game::ExpGem>()->SetExpAndColor(1.f);
            } else {
                drops.GetFromPoolOrCreate("OrvelCollectable", {x, y, 0})->GetComponent<game::OrvelCollectable>()->orvelToAdd = 1;
            }
        }
        for (int i = 0; i < 15; ++i) world.Frame(kFrame);
    }
    size_t Out() const {
        auto& drops = *game::DropPoolManager::instance.Get();
        return drops.ActiveCount("ExpGem") + drops.ActiveCount("OrvelCollectable");
    }
    bench::BenchFolders folders{"aurafall-bench-drops"};
    engine::World world;
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One simulated frame with n drops resting on the ground. The run ends at 900 s of game time and the
// stage then stands empty, so the count of frames is fixed well inside a live run (20,000 frames are
// 333 s), and a run that ended anyway is an error.
constexpr int kRestingFrames = 20000;
void BM_RestingDrops(benchmark::State& state) {
    Stage stage;
    stage.Scatter(static_cast<int>(state.range(0)));
    for (auto _ : state) stage.world.Frame(kFrame);
    const game::GameManager& gm = *game::GameManager::instance.Get();
    state.counters["drops out"] = static_cast<double>(stage.Out());
    state.counters["gameSeconds"] = gm.GetPassedTime();
    if (gm.hasGameEnd || gm.isPlayerDead) state.SkipWithError("the run ended while frames were timed");
}
BENCHMARK(BM_RestingDrops)->Arg(0)->Arg(2000)->Iterations(kRestingFrames)->Unit(benchmark::kMicrosecond);

// A super magnet collected among 2,000 resting drops: the slowest frame from the pull until the last
// drop has arrived and gone back to its pool (the pull frame itself and the frame they all land in).
void BM_SuperMagnetPullAll(benchmark::State& state) {
    Stage stage;
    auto& drops = *game::DropPoolManager::instance.Get();
    double slowestPull = 0, slowestArrival = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.Scatter(2000);
        auto* magnet = drops.GetFromPoolOrCreate("SMagnetCollectable", stage.Character() + engine::Vec3{20, 20, 0})
                           ->GetComponent<game::SMagnetCollectable>();
        stage.world.Frame(kFrame);
        state.ResumeTiming();

        auto t0 = std::chrono::steady_clock::now();
        magnet->CollectMagnet();
        stage.world.Frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        double slowest = Seconds(t0, t1);
        slowestPull = std::max(slowestPull, slowest);
        double arrival = 0;
        for (int i = 0; i < 30 && stage.Out() > 0; ++i) {
            auto a = std::chrono::steady_clock::now();
            stage.world.Frame(kFrame);
            arrival = std::max(arrival, Seconds(a, std::chrono::steady_clock::now()));
        }
        slowestArrival = std::max(slowestArrival, arrival);
        state.SetIterationTime(std::max(slowest, arrival));
        if (stage.Out() != 0) state.SkipWithError("drops were still out after the pull");
    }
    state.counters["pull frame ms"] = slowestPull * 1000;
    state.counters["arrival frame ms"] = slowestArrival * 1000;
}
BENCHMARK(BM_SuperMagnetPullAll)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
