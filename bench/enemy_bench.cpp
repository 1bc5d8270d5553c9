// The enemy peak: the real stage with every enemy crowded round the player, chasing, 30 take-outs and
// 30 deaths (through the death animation and back into the pool) a second, and two hits per enemy per
// second with their damage numbers, the drops picked up between frames. Simulation only (every module but rendering), one frame per
// iteration at 60 frames a second. Counters: the enemies on the field and the allocations of a frame
// (a steady frame should make none); with archers, the arrows in flight on average. The second argument 1 gives every hit the next element of a
// rotation through all eight, so auras, merges, reactions, their effect areas and chains run too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "content/layers.hpp"
#include "content/setup.hpp"
#include "content/templates/enemies.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs malloc with the free below without seeing that this new replaces the global one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kDt = 1.f / 60.f;

void InstallSimulation(engine::World& w) {
    content::RegisterLayers(w);
    w.AddModule(std::make_unique<engine::Input>());
    w.AddModule(std::make_unique<engine::UISystem>());
    auto physics = std::make_unique<engine::PhysicsWorld>();
    content::AuthorCollisionMatrix(w, *physics);
    w.AddModule(std::move(physics));
    w.AddModule(std::make_unique<engine::TweenSystem>());
    w.AddModule(std::make_unique<engine::AnimationSystem>());
    w.AddModule(std::make_unique<engine::AudioSystem>());
    w.SetBuildList(content::BuildList());
}

void BM_EnemyPeak(benchmark::State& state) {
    const int field = static_cast<int>(state.range(0));
    const int archerPercent = static_cast<int>(state.range(2));
    const bool rotatingElements = state.range(1) != 0;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "aurafall-bench-data";
    std::filesystem::create_directories(data);
    engine::platform::OverrideDataDir(data);
    engine::platform::OverrideAssetsDir(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets");
    game::PlayerBaseStats::ResetShared();
    engine::Random::Seed(7);
    {
        engine::log::Capture quiet;  // the stage without a renderer says so; the numbers matter here
        engine::World world;
        InstallSimulation(world);
        world.LoadScene(0);
        world.Frame(kDt);
        world.LoadScene(1);
        world.Frame(kDt);
        world.Find("EnemySpawner")->SetActive(false);

        // Pools sized for the field plus a reserve for the take-outs, shared over the roster in its
        // authored proportions.
        const content::EnemyRoster& roster = content::StageEnemyRoster();
        const auto& templates = content::EnemyTemplates(world);
        int authored = 0;
        for (const auto& r : roster.roster) authored += r.pool;
        engine::GameObject* holder = world.CreateObject("BenchPools");
        holder->SetActive(false);
        auto* pools = holder->AddComponent<game::EnemyPoolManager>();
        // One entry per pooled enemy, so the field takes every template in its share.
        std::vector<std::string> names;
        // With archers asked for, they take that share of the field and the others share the rest.
        int archerPool = 0;
        for (const auto& r : roster.roster)
            if (r.name == "Bramblearcher") archerPool = r.pool;
        for (size_t i = 0; i < roster.roster.size(); ++i) {
            const bool isArcher = roster.roster[i].name == "Bramblearcher";
            float share = static_cast<float>(roster.roster[i].pool) / authored;
            if (archerPercent > 0)
                share = isArcher ? archerPercent / 100.f
                                 : (1.f - archerPercent / 100.f) * roster.roster[i].pool / (authored - archerPool);
            const int size = static_cast<int>(std::ceil((field + 60.f) * share));
            pools->items.push_back({templates[i], size, {}});
            for (int k = 0; k < size; ++k) names.push_back(roster.roster[i].name);
        }
        std::shuffle(names.begin(), names.end(), engine::Random::Generator());
        holder->SetActive(true);

        engine::GameObject* player = world.FindWithTag("Player");
        const engine::Vec3 centre = player->transform().position();
        auto fieldOne = [&](int i, float radius) {
            const float a = engine::Random::Range(0.f, 6.2831853f);
            const engine::Vec3 at{centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius, 0};
            engine::GameObject* go = pools->GetFromPool(names[i % names.size()], at, {}, 1.5f);
            // The reactions' own damage (effect areas, charges) must not thin the field the benchmark
            // holds: only the scheduled kills take enemies out.
            if (go && rotatingElements) {
                auto* e = go->GetComponent<game::BasicEnemy>();
                e->maxHP = e->currentHP = 1e5f;
            }
            return go;
        };
        std::vector<game::BasicEnemy*> live;
        for (int i = 0; live.size() < static_cast<size_t>(field) && i < field * 4; ++i)
            if (engine::GameObject* go = fieldOne(i, engine::Random::Range(1.5f, 6.f)))
                live.push_back(go->GetComponent<game::BasicEnemy>());
        live.reserve(live.size() * 2);

        size_t next = 0, spawnIndex = 0, hitCount = 0;
        static constexpr game::ElementType kRotation[] = {
            game::ElementType::Undril, game::ElementType::Fyrel,  game::ElementType::Glacil,
            game::ElementType::Voltic, game::ElementType::Terral, game::ElementType::Zephal,
            game::ElementType::Sylvar, game::ElementType::Physical};
        auto hitElement = [&] {
            return rotatingElements ? kRotation[hitCount++ % std::size(kRotation)] : game::ElementType::Physical;
        };
        long long frames = 0, allocations = 0, arrowSamples = 0, arrowTotal = 0;
        // Two hits per enemy per second; every other frame one of them kills and one enemy comes in.
        auto tick = [&] {
            if (auto* gm = game::GameManager::instance.Get()) gm->currentHP = 1e9f;
            const size_t hits = (live.size() * 2 + 59) / 60;
            for (size_t h = 0; h < hits && !live.empty(); ++h) {
                game::BasicEnemy* e = live[next++ % live.size()];
                if (e->gameObject()->activeSelf()) e->TakeDamage(1, hitElement(), false, true);
            }
            if (frames % 2 == 0 && !live.empty()) {
                game::BasicEnemy* e = live[next++ % live.size()];
                if (e->gameObject()->activeSelf() && e->canReceiveAttack)
                    e->TakeDamage(1e6f, game::ElementType::Physical, false, false);
                if (engine::GameObject* go = fieldOne(static_cast<int>(spawnIndex++), 11.f)) {
                    auto* fresh = go->GetComponent<game::BasicEnemy>();
                    if (live.size() < live.capacity() && std::find(live.begin(), live.end(), fresh) == live.end())
                        live.push_back(fresh);
                }
            }
            world.Frame(kDt);
            ++frames;
        };
        // Long enough for the damage numbers and the drops to reach their working sizes.
        // The player's magnet, in short: every drop on the ground is picked up before the next frame.
        auto collect = [] {
            auto* drops = game::DropPoolManager::instance.Get();
            if (!drops) return;
            for (const char* type : {"ExpGem", "OrvelCollectable", "SMagnetCollectable"})
                for (const auto& d : drops->GetAllActiveItemsOfType(type))
                    if (d) drops->ReturnToPool(type, d.Get());
        };
        for (int i = 0; i < 600; ++i) {
            collect();
            tick();
        }
        frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            collect();
            if (frames % 30 == 0) {
                arrowTotal += static_cast<long long>(world.FindObjectsOfType<game::EnemyProjectiles>().size());
                ++arrowSamples;
            }
            state.ResumeTiming();
            const long long before = gAllocations.load(std::memory_order_relaxed);
            tick();
            allocations += gAllocations.load(std::memory_order_relaxed) - before;
        }
        int active = 0;
        for (game::BasicEnemy* e : live) active += e->gameObject()->activeSelf() ? 1 : 0;
        state.counters["enemies"] = active;
        state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0;
        state.counters["arrows"] = arrowSamples ? static_cast<double>(arrowTotal) / arrowSamples : 0;
    }
    engine::platform::OverrideDataDir(std::nullopt);
    engine::platform::OverrideAssetsDir(std::nullopt);
}
BENCHMARK(BM_EnemyPeak)
    ->ArgNames({"enemies", "elements", "archers%"})
    ->Args({300, 0, 0})
    ->Args({300, 1, 0})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({300, 0, 20})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
