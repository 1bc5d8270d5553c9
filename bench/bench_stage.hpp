#pragma once
// What the benchmarks share: a scratch data folder over the shipped assets, the way onto the stage
// through the lobby, and a fixed pseudo-random layout for the bare physics worlds. (The game without a
// renderer is content::InstallGameWithoutRendering.)
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "content/setup.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

namespace bench {

// For its lifetime the game saves into an emptied folder of its own under the temporary directory and
// reads the source tree's assets (or `assets`, when given), so a benchmark never touches a player's save.
class BenchFolders {
public:
    explicit BenchFolders(const std::string& name, const std::filesystem::path& assets = {}) {
        data_ = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
        std::filesystem::create_directories(data_);
        engine::platform::OverrideDataDir(data_);
        engine::platform::OverrideAssetsDir(assets.empty() ? std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets"
                                                           : assets);
    }
    // The folder goes with the run: a test pass plays hundreds of runs, one folder per process.
    ~BenchFolders() {
        engine::platform::OverrideDataDir(std::nullopt);
        engine::platform::OverrideAssetsDir(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;
    const std::filesystem::path& data() const { return data_; }

private:
    std::filesystem::path data_;
};

// Onto the stage as a player gets there: the lobby first (it builds the shared managers), then the stage.
inline void EnterStage(engine::World& world, float dt) {
    world.LoadScene(0);
    world.Frame(dt);
    world.LoadScene(1);
    world.Frame(dt);
}

// A fixed pseudo-random coordinate in [-area/2, area/2): one layout for an engine world and its bare
// Box2D mirror.
inline float LayoutCoord(int i, int salt, float area) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 10000u) / 10000.f * area - area * 0.5f;
}

}  // namespace bench
