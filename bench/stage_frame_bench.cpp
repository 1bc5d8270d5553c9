// One frame of the real stage, headless, drawn by the engine's software path at 1280 x 720 straight
// into the frame's pixels (the renderer a machine without a GPU would get): the run manager, the
// heads-up display, the touch controls and the meadow of about 2,500 tiles; then the same stage in a
// fight. Both report the heap allocations a frame makes, counted at the C allocator, so the text and
// graphics libraries' own allocations are in the figure too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_system.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_spawner.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "bench_stage.hpp"
#include "counting_malloc.hpp"
#include "counting_new.hpp"

namespace {

// Times world.Frame and counts its allocations; what the benchmark does around a frame is not counted.
struct FrameCounts {
    long long mallocs = 0, news = 0, frames = 0;
    template <class F>
    void Frame(F&& frame) {
        const long long m = bench::Mallocs(), n = bench::Allocations();
        {
            bench::TracedFrame traced;
            frame();
        }
        mallocs += bench::Mallocs() - m;
        news += bench::Allocations() - n;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        const double f = double(frames ? frames : 1);
        state.counters["allocsPerFrame"] = double(mallocs) / f;
        state.counters["newPerFrame"] = double(news) / f;
    }
};

void BM_StageFrame(benchmark::State& state) {
    bench::BenchFolders folders("aurafall-bench-stage");
    {
        engine::World world;
        content::InstallGame(world);
        bench::EnterStage(world, 1.f / 60);
        for (int i = 0; i < 9; ++i) world.Frame(1.f / 60);
        FrameCounts counts;
        for (auto _ : state) counts.Frame([&] { world.Frame(1.f / 60); });
        counts.Report(state);
    }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

// The stage in a fight as the game plays it late in a run: Kasrin's own automatic attack at its last
// strengthen level (2.5 volleys a second of five arrows that each pass through three enemies) into
// about 200 enemies pressing round her, their reactions' blasts included; the waves are stopped, so
// the field holds. Every hit pops a damage number; nobody dies (hit points are topped up between
// frames), so no drop, no level-up and no death animation changes the load from frame to frame.
// Counters: enemies on the field, enemies hit and arrows loosed a frame, so the fight is shown to be
// on, and the allocations a frame once the fight is warm (20 s in).
void BM_StageFightFrame(benchmark::State& state) {
    engine::log::Capture quiet;
    bench::BenchFolders folders("aurafall-bench-stage-fight");
    // Hit points with as many digits as a late run's, topped up between frames: she stands throughout.
    constexpr float kHealth = 99999.f;
    {
        engine::World world;
        content::InstallGame(world);
        game::SharedStats().selectedCharacterIndex = 1;
        game::SharedStats().maxHealth = kHealth;
        bench::EnterStage(world, 1.f / 60);
        game::GameManager& gm = *game::GameManager::instance.Get();
        gm.currentHP = kHealth;
        gm.SetAutoAttack(true);
        auto* player = gm.playerMovementController.Get();
        auto* bow = player->gameObject()->GetComponentInChildren<game::PlayerRangedAtt>();
        bow->normalAttackInterval = 0.4f;
        bow->enemyPassLimit = 3;
        bow->extraAttackAmount = static_cast<int>(bow->extraProjectileSpawnPositions.size());
        const engine::Vec2 centre = player->transform().position().xy();

        constexpr float kLife = 1e9f;
        auto* pools = game::EnemyPoolManager::instance.Get();
        const std::vector<std::string> names = pools->PoolNames();
        std::vector<game::BasicEnemy*> enemies;
        for (const std::string& name : names)
            if (const auto* members = pools->Members(name))
                for (const auto& m : *members)
                    if (auto* e = m ? m->GetComponent<game::BasicEnemy>() : nullptr) enemies.push_back(e);
        // The field holds at its size: the waves are stopped (nobody dies, so they would only add).
        if (auto* waves = world.FindObjectOfType<game::EnemySpawner>()) waves->SetEnabled(false);
        int fielded = 0;
        for (int i = 0; fielded < 200 && i < 800; ++i) {
            float a = i * 2.399963f, r = 2.5f + 0.035f * i;
            engine::Vec3 at{centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0};
            if (pools->GetFromPool(names[static_cast<size_t>(i) % names.size()], at, {}, 1.f)) ++fielded;
        }
        // Hit points topped up between frames; the enemies hit since the last top-up are counted.
        long long hit = 0, live = 0;
        auto topUp = [&] {
            gm.currentHP = kHealth;
            for (game::BasicEnemy* e : enemies) {
                if (!e->gameObject()->activeInHierarchy()) continue;
                ++live;
                if (e->currentHP < kLife) ++hit;
                e->maxHP = e->currentHP = kLife;
            }
        };
        // Warm: every pool and cache has met the fight.
        for (int i = 0; i < 1200; ++i) {
            topUp();
            world.Frame(1.f / 60);
            if (quiet.Entries().size() > 1000) quiet.Clear();
        }
        hit = live = 0;
        const int firedBefore = bow->firedCount();
        FrameCounts counts;
        for (auto _ : state) {
            topUp();
            counts.Frame([&] { world.Frame(1.f / 60); });
            if (quiet.Entries().size() > 1000) quiet.Clear();
        }
        counts.Report(state);
        const double frames = double(std::max<long long>(counts.frames, 1));
        state.counters["liveEnemies"] = double(live) / frames;
        state.counters["enemiesHitPerFrame"] = double(hit) / frames;
        state.counters["arrowsPerFrame"] = double(bow->firedCount() - firedBefore) / frames;
        if (auto* rs = engine::RenderSystem::Get()) state.counters["drawn"] = double(rs->spritesDrawn());
    }
}
BENCHMARK(BM_StageFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
