// A whole run, headless and without drawing: the stage played for 900 s of game time at the fixed step
// (one 0.02 s frame per physics step), seeded, with a scripted player: automatic attack on, walking a
// circle of about 19 units' radius (one lap in 24 s) and dashing every 3 s while a charge is ready; a
// level-up's choice panel is waved through. Played as Isvel (melee) and as Kasrin (ranged). It prints the real-time factor, the enemies
// fielded and killed, the level reached and when the character died, if it did. The run is played
// twice with the same seed; both must print the same figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/layers.hpp"
#include "content/setup.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"

namespace {

constexpr uint64_t kSeed = 12;
constexpr float kStep = 0.02f;
constexpr float kRunSeconds = 900.f;
constexpr float kLapSeconds = 24.f;

struct Figures {
    double wallSeconds = 0;
    float gameSeconds = 0;
    int fielded = 0, killed = 0, level = 1;
    float diedAt = -1;
    bool operator==(const Figures& o) const {
        return fielded == o.fielded && killed == o.killed && level == o.level && diedAt == o.diedAt &&
               gameSeconds == o.gameSeconds;
    }
};

// The game's modules without a renderer: nothing is drawn.
void InstallWithoutDrawing(engine::World& world) {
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

// Each pool member that was off at the last look and is on now was fielded; one that was on and is off
// again came back to its pool, which only the death does.
class EnemyCensus {
public:
    void Look() {
        auto* pools = game::EnemyPoolManager::instance.Get();
        if (!pools) return;
        if (members_.empty())
            for (const std::string& name : pools->PoolNames())
                if (const auto* m = pools->Members(name))
                    for (const auto& r : *m) members_.push_back({r, false});
        for (Member& m : members_) {
            bool on = m.object && m.object->activeSelf();
            if (on && !m.on) ++fielded;
            if (!on && m.on) ++killed;
            m.on = on;
        }
    }
    int fielded = 0, killed = 0;

private:
    struct Member {
        engine::Ref<engine::GameObject> object;
        bool on;
    };
    std::vector<Member> members_;
};

Figures PlayRun(int character) {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "aurafall-run-sim";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::platform::OverrideDataDir(data);
    engine::platform::OverrideAssetsDir(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets");
    game::PlayerBaseStats::ResetShared();
    game::PlayerBaseStats::Shared().selectedCharacterIndex = character;
    Figures f;
    {
        engine::World world;
        double fakeWall = 0;
        world.clock().wallClock = [&fakeWall] { return fakeWall; };
        engine::Random::Seed(kSeed);
        InstallWithoutDrawing(world);
        world.LoadScene(0);
        world.Frame(kStep);
        world.LoadScene(1);
        world.Frame(kStep);
        game::GameManager& gm = *game::GameManager::instance.Get();
        gm.SetAutoAttack(true);
        auto* stick = world.FindObjectOfType<game::VirtualMovementJoystick>();
        EnemyCensus census;
        // The hit feedback finds no screen to shake here and says so on every hit: kept out of the timing.
        engine::log::Capture quiet;

        const auto start = std::chrono::steady_clock::now();
        int frame = 0;
        while (gm.GetPassedTime() < kRunSeconds && !gm.isPlayerDead && !gm.hasGameEnd) {
            const float t = gm.GetPassedTime();
            const float a = t * 2.f * engine::mathf::kPi / kLapSeconds;
            if (stick) stick->inputVector = {std::cos(a), std::sin(a)};
            if (gm.CanDash() && frame % 150 == 0)
                if (auto* p = gm.playerMovementController.Get()) p->StartDash();
            fakeWall += kStep;
            world.Frame(kStep);
            if (++frame % 5 == 0) census.Look();
            if (frame % 500 == 0) quiet.Clear();
            // A level-up holds time at 0 behind its choice panel: the script takes the first card.
            if (engine::Time::timeScale() == 0.f && !gm.isPlayerDead) engine::Time::SetTimeScale(1.f);
        }
        census.Look();
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.gameSeconds = gm.GetPassedTime();
        f.fielded = census.fielded;
        f.killed = census.killed;
        f.level = gm.currentLevel;
        f.diedAt = gm.isPlayerDead ? gm.GetPassedTime() : -1;
    }
    engine::platform::OverrideDataDir(std::nullopt);
    engine::platform::OverrideAssetsDir(std::nullopt);
    return f;
}

void Print(const char* label, const Figures& f) {
    std::printf("%s: %.0f s of game time in %.2f s (%.1f times real time); enemies fielded %d, killed %d; level %d; %s\n",
                label, f.gameSeconds, f.wallSeconds, f.gameSeconds / f.wallSeconds, f.fielded, f.killed, f.level,
                f.diedAt < 0 ? "survived" : ("died at " + std::to_string(f.diedAt) + " s").c_str());
}

void BM_WholeRun(benchmark::State& state) {
    Figures first, second;
    for (auto _ : state) {
        first = PlayRun(static_cast<int>(state.range(0)));
        second = PlayRun(static_cast<int>(state.range(0)));
    }
    const char* who = state.range(0) == 0 ? "Isvel" : "Kasrin";
    std::printf("%s\n", who);
    Print("  run 1", first);
    Print("  run 2", second);
    std::printf("  same figures with one seed: %s\n", first == second ? "yes" : "NO");
    state.counters["realTimeFactor"] = first.gameSeconds / first.wallSeconds;
    state.counters["fielded"] = first.fielded;
    state.counters["killed"] = first.killed;
    state.counters["level"] = first.level;
    state.counters["diedAt"] = first.diedAt;
    if (!(first == second)) state.SkipWithError("two runs with one seed differ");
}
BENCHMARK(BM_WholeRun)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
