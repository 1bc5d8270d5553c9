#pragma once
// A headless game for scene-level tests: a World on a fake wall clock, a seeded random source, a fresh
// temporary data folder and the source tree's assets, driven frame by frame through the real loop.
//
//   test::Harness h({.setup = content::InstallGame});
//   h.LoadScene(1);
//   h.StepSeconds(2.f);
//   EXPECT_NE(h.Find("Player"), nullptr);
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace test {

struct HarnessOptions {
    uint64_t seed = 1;
    // Installs the engine modules and the build list (the game's content provides one).
    std::function<void(engine::World&)> setup;
    // A scene that fails to build fails the test; a test of that very failure turns this off.
    bool failOnContentError = true;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::World& world() { return *world_; }

    // Runs frames of dt unscaled seconds each; the fake wall clock advances with them.
    void Step(int frames = 1, float dt = 1.f / 60.f);
    // Runs whole frames of dt until at least the given unscaled seconds have passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);
    // Moves the wall clock alone (a stalled or backgrounded game, a routine waiting on real time).
    void AdvanceWallClock(double seconds) { wallClock_ += seconds; }
    double wallClock() const { return wallClock_; }

    // Activates the scene at once; its first-frame steps run on the next Step.
    void LoadScene(int buildIndex);

    // Input, delivered to the game at the next Step. A tap is down, one frame, up, one frame.
    void KeyDown(engine::Key key);
    void KeyUp(engine::Key key);
    void TapKey(engine::Key key);
    void Pointer(engine::PointerEvent event);
    // Mouse press and release at a window pixel, each followed by one frame.
    void Click(engine::Vec2 pixel);
    void FocusLost();

    // Objects of the loaded scenes.
    engine::GameObject* Find(std::string_view name, bool includeInactive = false) const;
    engine::GameObject* FindWithTag(std::string_view tag) const { return world_->FindWithTag(tag); }

    // The persistent data folder of this test, and what a file in it holds (nullopt when absent).
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::optional<std::string> ReadDataFile(const std::filesystem::path& relative) const;

    engine::Input& input() { return *input_; }

private:
    engine::Input* input_ = nullptr;

    std::filesystem::path dataDir_;
    double wallClock_ = 0;
    std::unique_ptr<engine::World> world_;
};

}  // namespace test
