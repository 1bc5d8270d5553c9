/*
 * Runs a game world without real time or real user data: the clock moves only when a test steps
 * frames, input is injected, and files go to a temporary folder. The constructor redirects the
 * folders and seeds the random generator before it builds the world and runs the setup. Tests then
 * load scenes, inject input and step, since injected events are handled by the frames that follow.
 */
#include "harness/harness.hpp"

#include <stdlib.h>

#include <cmath>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"

#ifndef AURAFALL_SOURCE_DIR
#error "AURAFALL_SOURCE_DIR must name the source tree (tests/CMakeLists.txt defines it)"
#endif

namespace test {
namespace fs = std::filesystem;

namespace {
fs::path MakeTempDataDir() {
    std::string pattern = (fs::temp_directory_path() / "aurafall-test-XXXXXX").string();
    // mkdtemp writes the unique name into the string itself, so the pattern must be a modifiable
    // buffer.
    if (!mkdtemp(pattern.data())) {
        engine::log::Error("Harness: cannot create a temporary data folder; using one under the working folder.");
        fs::path fallback = fs::current_path() / "aurafall-test-data";
        std::error_code ec;
        // The fallback has a fixed name, so files left by an earlier run are cleared first.
        fs::remove_all(fallback, ec);
        fs::create_directories(fallback, ec);
        return fallback;
    }
    return pattern;
}
}  // namespace

Harness::Harness(HarnessOptions options) : dataDir_(MakeTempDataDir()) {
    engine::platform::OverrideDataDir(dataDir_);
    engine::platform::OverrideAssetsDir(fs::path(AURAFALL_SOURCE_DIR) / "assets");
    engine::Random::Seed(options.seed);
    world_ = std::make_unique<engine::World>();
    // The callback captures this, so the harness must stay at one address while its world lives.
    world_->clock().wallClock = [this] { return wallClock_; };
    if (options.failOnContentError)
        world_->onContentError = [](const std::string& scene, const std::string& error) {
            ADD_FAILURE() << "Scene '" << scene << "' failed to build: " << error;
        };
    if (options.setup) options.setup(*world_);
    // The game's setup installs Input first, so pointer dispatch sees each frame's events; a bare world
    // gets one here so tests can always inject.
    if (!world_->Module<engine::Input>()) input_ = world_->AddModule(std::make_unique<engine::Input>());
    else input_ = world_->Module<engine::Input>();
}

Harness::~Harness() {
    // The world goes first, while the overrides still hold, so files written during its teardown
    // land in the temporary folder.
    world_.reset();
    engine::platform::OverrideDataDir(std::nullopt);
    engine::platform::OverrideAssetsDir(std::nullopt);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        wallClock_ += dt;
        world_->Frame(dt);
    }
}

void Harness::StepSeconds(float seconds, float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.f)) return;
    // Rounds up to whole frames. The small allowance keeps a quotient such as 60.00001 at 60
    // frames instead of 61.
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

void Harness::LoadScene(int buildIndex) { world_->LoadScene(buildIndex); }

void Harness::KeyDown(engine::Key key) { input_->InjectKey(key, true); }
void Harness::KeyUp(engine::Key key) { input_->InjectKey(key, false); }

void Harness::TapKey(engine::Key key) {
    KeyDown(key);
    // A frame between press and release lets the game see them separately.
    Step();
    KeyUp(key);
    Step();
}

void Harness::Pointer(engine::PointerEvent event) { input_->InjectPointer(event); }

void Harness::Click(engine::Vec2 pixel) {
    Pointer({engine::kMousePointer, engine::PointerPhase::Down, pixel});
    Step();
    Pointer({engine::kMousePointer, engine::PointerPhase::Up, pixel});
    Step();
}

void Harness::FocusLost() { input_->InjectFocusLost(); }

engine::GameObject* Harness::Find(std::string_view name, bool includeInactive) const {
    if (!includeInactive) return world_->Find(name);
    engine::GameObject* found = nullptr;
    auto visit = [&](auto& self, engine::GameObject* g) -> void {
        // A dead object hides its whole subtree from the search.
        if (found || !g->Alive()) return;
        if (g->name() == name) {
            found = g;
            return;
        }
        for (engine::GameObject* c : g->transform().children()) self(self, c);
    };
    for (engine::Scene* s : {&world_->activeScene(), &world_->persistentScene()})
        for (engine::GameObject* root : s->rootObjects()) visit(visit, root);
    return found;
}

std::optional<std::string> Harness::ReadDataFile(const fs::path& relative) const {
    return engine::platform::ReadFile(dataDir_ / relative);
}

}  // namespace test
