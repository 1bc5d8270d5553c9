// One frame of the real stage, headless: the run manager, the heads-up display, the touch controls and
// the meadow of about 2,500 tiles, drawn by the software renderer at 1280 x 720 (the slowest renderer the
// game meets: a machine without a GPU, or Xvfb).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/setup.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"
#include "bench_stage.hpp"

namespace {

void BM_StageFrame(benchmark::State& state) {
    bench::BenchFolders folders("aurafall-bench-stage");
    game::PlayerBaseStats::ResetShared();
    {
        engine::World world;
        content::InstallGame(world);
        bench::EnterStage(world, 1.f / 60);
        for (int i = 0; i < 9; ++i) world.Frame(1.f / 60);
        for (auto _ : state) world.Frame(1.f / 60);
    }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
