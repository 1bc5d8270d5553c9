#pragma once
// What the benchmarks share: a scratch data folder over the shipped assets, the game's modules without a
// renderer, the way onto the stage through the lobby, and a fixed pseudo-random layout for the bare
// physics worlds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/layers.hpp"
#include "content/setup.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"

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
    ~BenchFolders() {
        engine::platform::OverrideDataDir(std::nullopt);
        engine::platform::OverrideAssetsDir(std::nullopt);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;
    const std::filesystem::path& data() const { return data_; }

private:
    std::filesystem::path data_;
};

// The game's modules without a renderer: nothing is drawn.
inline void InstallWithoutDrawing(engine::World& world) {
    content::RegisterLayers(world);
    world.AddModule(std::make_unique<engine::Input>());
    world.AddModule(std::make_unique<engine::UISystem>());
    auto physics = std::make_unique<engine::PhysicsWorld>();
    content::AuthorCollisionMatrix(world, *physics);
    world.AddModule(std::move(physics));
    world.AddModule(std::make_unique<engine::TweenSystem>());
    world.AddModule(std::make_unique<engine::AnimationSystem>());
    world.AddModule(std::make_unique<engine::AudioSystem>());
    world.SetBuildList(content::BuildList());
}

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
