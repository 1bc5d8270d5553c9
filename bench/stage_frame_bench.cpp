// One frame of the real stage, headless: the run manager, the heads-up display, the touch controls and
// the meadow of about 2,500 tiles, drawn by the software renderer at 1280 x 720 (the slowest renderer the
// game meets: a machine without a GPU, or Xvfb).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/setup.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/player_base_stats.hpp"

namespace {

void BM_StageFrame(benchmark::State& state) {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "aurafall-bench-data";
    std::filesystem::create_directories(data);
    engine::platform::OverrideDataDir(data);
    engine::platform::OverrideAssetsDir(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets");
    game::PlayerBaseStats::ResetShared();
    {
        engine::World world;
        content::InstallGame(world);
        world.LoadScene(0);
        world.Frame(1.f / 60);
        world.LoadScene(1);
        for (int i = 0; i < 10; ++i) world.Frame(1.f / 60);
        for (auto _ : state) world.Frame(1.f / 60);
    }
    engine::platform::OverrideDataDir(std::nullopt);
    engine::platform::OverrideAssetsDir(std::nullopt);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
