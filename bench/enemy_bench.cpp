// The enemy peak: the real stage with the field crowded round the player, chasing, 30 kills a second
// (through the death animation and back into the pool) and newcomers walking in from the spawn ring to
// keep the field at its size, two hits per crowding enemy per second with their damage numbers, the drops
// picked up between frames. Every enemy is too tough for anything but the scheduled kills. Archers stand
// off at their stopping distance, where they shoot: they are fielded there, and the hits land on the
// crowd that presses the player (a hit pauses an archer and breaks its draw, so hit twice a second it
// would never loose an arrow); the kills take archers out like everyone else. A template whose enemies
// are all out passes its turn to the next, so the pools field what is asked. Simulation only (every
// module but rendering), one frame per iteration at 60 frames a second. Level-ups pay instead of
// stopping time.
// Counters: the enemies on the field (alive) and dying at the end, the live ones on average over the
// timed frames (attackable, switched on: the field the frame carries), the share of timed frames with
// time stopped, the allocations of a frame (a steady frame should make none), and on average over the
// timed frames the archers on the field, the arrows in flight (flying or playing their hit) and of those
// the archers' own (the rest are the small boss's five-arrow fans). The player walks a small circle, so
// most arrows miss and fly their whole 5 s. The arrows come from the stage's pools, so after the warm-up
// a volley makes no object. The second argument 1 gives every hit the next element of a rotation through
// all eight, so auras, merges, reactions, their effect areas and chains run too. The fourth argument 0
// lets Box2D's contacts keep the enemies apart instead of the crowd separation, for comparison.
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
#include "content/scenes/stage_effects.hpp"
#include "content/setup.hpp"
#include "content/templates/enemies.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/enemies/ranged_enemy.hpp"
#include "game/enemies/ranged_shield_enemy.hpp"
#include "game/names.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "bench_stage.hpp"
#include "counting_new.hpp"


namespace {

constexpr float kDt = 1.f / 60.f;

void BM_EnemyPeak(benchmark::State& state) {
    const int field = static_cast<int>(state.range(0));
    const int archerPercent = static_cast<int>(state.range(2));
    const bool rotatingElements = state.range(1) != 0;
    const bool separation = state.range(3) != 0;
    bench::BenchFolders folders("aurafall-bench-enemies");
    engine::Random::Seed(7);
    {
        engine::log::Capture quiet;  // the stage without a renderer says so; the numbers matter here
        engine::World world;
        content::InstallGameWithoutRendering(world);
        bench::EnterStage(world, kDt);
        world.Find("EnemySpawner")->SetActive(false);
        // 0: the enemies part by Box2D contacts instead of the crowd separation, for comparison.
        if (!separation) engine::PhysicsWorld::Find()->SetCrowdLayer(-1);
        // Level-ups pay instead of opening the choice panel: the panel stops time, the deaths in progress
        // would never end and the field would fill with the dying.
        game::GameManager::instance->availableSkills.clear();

        // Pools sized for the field plus a reserve for the enemies still playing their death (they keep
        // their pool slots until it ends) and the shielded ones between their two kills, shared over the
        // roster in its authored proportions.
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
            const int size = static_cast<int>(std::ceil((field * 1.5f + 60.f) * share));
            pools->items.push_back({templates[i], size, {}});
            for (int k = 0; k < size; ++k) names.push_back(roster.roster[i].name);
        }
        std::shuffle(names.begin(), names.end(), engine::Random::Generator());
        holder->SetActive(true);
        // The stage's effect pools and tweens made ahead for a field this size (bench_crowd.hpp does the same).
        content::ReserveStageEffects(field);

        engine::GameObject* player = world.FindWithTag("Player");
        const engine::Vec3 centre = player->transform().position();
        // The player keeps on the move, as in a fight: a small circle round the centre at walking pace, so
        // arrows loosed at where it stood mostly miss and fly out their lifetime.
        auto* playerBody = player->GetComponent<engine::Rigidbody2D>();
        constexpr float kCircleRadius = 1.5f, kWalkSpeed = 5.f;
        float walkAngle = 0.f;
        auto walk = [&] {
            walkAngle += kWalkSpeed / kCircleRadius * kDt;
            const engine::Vec2 at{centre.x + std::cos(walkAngle) * kCircleRadius,
                                  centre.y + std::sin(walkAngle) * kCircleRadius};
            if (playerBody) playerBody->SetPosition(at);
        };
        // How far an enemy of the template stands off to shoot, or 0 for one that closes in.
        auto standOff = [](const engine::GameObject* go) {
            if (const auto* r = go->GetComponent<game::RangedEnemy>()) return r->stopDistance;
            if (const auto* r = go->GetComponent<game::RangedShieldEnemy>()) return r->stopDistance;
            return 0.f;
        };
        auto fieldOne = [&](int i, float radius) {
            const float a = engine::Random::Range(0.f, 6.2831853f);
            engine::Vec3 at{centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius, 0};
            // A template whose enemies are all out (the shielded ones take two kills) passes its turn to the
            // next one with an idle enemy, so the field holds what it claims.
            engine::GameObject* go = nullptr;
            for (size_t k = 0; !go && k < names.size(); ++k)
                go = pools->GetFromPool(names[(static_cast<size_t>(i) + k) % names.size()], at, {}, 1.5f);
            if (!go) return go;
            if (const float range = standOff(go); range > 0.f) {
                const float r = range * engine::Random::Range(0.8f, 0.95f);
                at = {centre.x + std::cos(a) * r, centre.y + std::sin(a) * r, 0};
                go->transform().SetPosition(at);
            }
            // The character's own attacks (which grow with its levels until a swing fells dozens in a
            // crowd this dense) and the reactions' damage (effect areas, charges) must not thin the field
            // the benchmark holds: only the scheduled kills take enemies out.
            auto* e = go->GetComponent<game::BasicEnemy>();
            e->maxHP = e->currentHP = 1e5f;
            return go;
        };
        // Everyone fielded (for the kills) and the ones that close in (for the hits).
        std::vector<game::BasicEnemy*> live, crowd;
        auto track = [&](engine::GameObject* go) {
            auto* e = go->GetComponent<game::BasicEnemy>();
            if (std::find(live.begin(), live.end(), e) != live.end()) return;
            live.push_back(e);
            if (standOff(go) == 0.f) crowd.push_back(e);
        };
        live.reserve(names.size());  // every pooled enemy
        crowd.reserve(names.size());
        for (int i = 0; live.size() < static_cast<size_t>(field) && i < field * 4; ++i)
            if (engine::GameObject* go = fieldOne(i, engine::Random::Range(1.5f, 6.f))) track(go);

        size_t nextHit = 0, nextKill = 0, spawnIndex = 0, hitCount = 0;
        static constexpr game::ElementType kRotation[] = {
            game::ElementType::Undril, game::ElementType::Fyrel,  game::ElementType::Glacil,
            game::ElementType::Voltic, game::ElementType::Terral, game::ElementType::Zephal,
            game::ElementType::Sylvar, game::ElementType::Physical};
        auto hitElement = [&] {
            return rotatingElements ? kRotation[hitCount++ % std::size(kRotation)] : game::ElementType::Physical;
        };
        long long frames = 0, allocations = 0, liveTotal = 0, pausedFrames = 0, arrowSamples = 0, arrowTotal = 0, archerArrowTotal = 0, archerTotal = 0, numberTotal = 0;
        const std::string archerArrowTag = content::EnemyArrowPoolTag("Bramblearcher");
        // The lists keep enemies that went back to their pool; the hits and kills land on fielded ones.
        auto fielded = [](const game::BasicEnemy* e) { return e->gameObject()->activeSelf() && e->canReceiveAttack; };
        // How many of each list stand on the field. The benchmark's own count, not the game's work: a
        // timed frame takes it from before its timing starts (a pass over every pooled enemy).
        struct FieldCount {
            size_t crowd = 0, live = 0;
        };
        auto countField = [&] {
            return FieldCount{static_cast<size_t>(std::count_if(crowd.begin(), crowd.end(), fielded)),
                              static_cast<size_t>(std::count_if(live.begin(), live.end(), fielded))};
        };
        // Two hits per crowding enemy per second; every other frame one enemy is killed; newcomers refill.
        auto tick = [&](FieldCount counted) {
            if (auto* gm = game::GameManager::instance.Get()) gm->currentHP = 1e9f;
            size_t slain = 0;  // fielded before this frame's hits and kill, and no more
            const size_t hits = (counted.crowd * 2 + 59) / 60;
            for (size_t h = 0, tries = 0; h < hits && tries < crowd.size(); ++tries) {
                game::BasicEnemy* e = crowd[nextHit++ % crowd.size()];
                if (!fielded(e)) continue;
                e->TakeDamage({1, hitElement(), false, true});
                slain += fielded(e) ? 0 : 1;
                ++h;
            }
            if (frames % 2 == 0 && !live.empty()) {
                for (size_t tries = 0; tries < live.size(); ++tries) {
                    game::BasicEnemy* e = live[nextKill++ % live.size()];
                    if (!fielded(e)) continue;
                    e->TakeDamage({1e6f, game::ElementType::Physical, false, false});
                    slain += fielded(e) ? 0 : 1;
                    break;
                }
            }
            // Newcomers walk in from the spawn ring to replace the slain: the field is topped up to its
            // size every frame.
            size_t onField = counted.live - std::min(slain, counted.live);
            for (; onField < static_cast<size_t>(field); ++onField)
                if (engine::GameObject* go = fieldOne(static_cast<int>(spawnIndex++), 11.f)) {
                    if (live.size() < live.capacity()) track(go);
                } else {
                    break;
                }
            walk();
            world.Frame(kDt);
            ++frames;
        };
        // Long enough for the damage numbers, the drops and the arrow pools to reach their working sizes,
        // and for the arrows in flight to settle: the archers stand in range from their first frame, and
        // ten seconds are two arrow lifetimes and two shooting cooldowns.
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
            tick(countField());
        }
        frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            collect();
            if (frames % 30 == 0) {
                for (const game::EnemyProjectiles* arrow : world.FindObjectsOfType<game::EnemyProjectiles>()) {
                    ++arrowTotal;
                    archerArrowTotal += arrow->gameObject()->tag() == archerArrowTag ? 1 : 0;
                }
                if (const game::PoolManager* texts = game::PoolManager::Instance.Get())
                    numberTotal += static_cast<long long>(texts->MadeCount(game::names::kDamageTextPool) -
                                                          texts->IdleCount(game::names::kDamageTextPool));
                for (const game::BasicEnemy* e : live)
                    archerTotal += e->gameObject()->activeSelf() && e->canReceiveAttack &&
                                   e->gameObject()->GetComponent<game::RangedEnemy>() ? 1 : 0;
                ++arrowSamples;
            }
            const FieldCount counted = countField();
            state.ResumeTiming();
            const long long before = bench::Allocations();
            {
                bench::TracedFrame traced;
                tick(counted);
            }
            allocations += bench::Allocations() - before;
            state.PauseTiming();
            for (const game::BasicEnemy* e : live) liveTotal += e->gameObject()->activeSelf() && e->canReceiveAttack ? 1 : 0;
            pausedFrames += engine::Time::timeScale() == 0.f ? 1 : 0;
            state.ResumeTiming();
        }
        int active = 0, dying = 0;
        for (game::BasicEnemy* e : live) {
            active += e->gameObject()->activeSelf() && e->canReceiveAttack ? 1 : 0;
            dying += e->gameObject()->activeSelf() && !e->canReceiveAttack ? 1 : 0;
        }
        state.counters["enemies"] = active;
        state.counters["liveEnemies"] = frames ? static_cast<double>(liveTotal) / frames : 0;
        state.counters["pausedShare"] = frames ? static_cast<double>(pausedFrames) / frames : 0;
        state.counters["dying"] = dying;
        if (const auto* gm = game::GameManager::instance.Get()) {
            state.counters["gameSeconds"] = gm->GetPassedTime();
            if (gm->hasGameEnd) state.SkipWithError("the run ended while frames were timed");
        }
        state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocations) / frames : 0;
        auto mean = [&](long long total) { return arrowSamples ? static_cast<double>(total) / arrowSamples : 0; };
        state.counters["arrows"] = mean(arrowTotal);
        state.counters["archerArrows"] = mean(archerArrowTotal);
        state.counters["archers"] = mean(archerTotal);
        // Damage numbers showing (out of their pool; each lives 0.6 s): the load the hits put on the
        // pop-ups and their tweens.
        state.counters["numbers"] = mean(numberTotal);
    }
}
BENCHMARK(BM_EnemyPeak)
    ->ArgNames({"enemies", "elements", "archers%", "separation"})
    ->Args({100, 0, 0, 1})
    ->Args({100, 1, 0, 1})
    ->Args({300, 0, 0, 1})
    ->Args({300, 1, 0, 1})
    ->Args({1000, 0, 0, 1})
    ->Args({1000, 1, 0, 1})
    ->Args({300, 0, 20, 1})
    ->Args({300, 0, 0, 0})
    ->Args({1000, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);  // the run ends at 900 s of game time: the smallest field's frames stay well inside it

}  // namespace
