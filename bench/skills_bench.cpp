// The skills under load.
//  - BM_SkillFightFrame: one whole stage frame (software renderer, 1280 x 720) as Kasrin in a crowd of
//    300 enemies held at its size (bench_crowd.hpp), with a ring of 7 summons turning around her and her
//    beam firing; level-ups pay instead of stopping time. It reports the live enemies (mean over the
//    timed frames), the share of frames with time stopped and the heap allocations per frame.
//  - BM_RingEngineStep / BM_RingBareBox2DStep: the physics step of the crowd of physics_bench (1,000
//    dynamic circles, 200 kinematic sensors) plus a ring of 7 summon sensors turning about the centre,
//    through the engine (the ring object turns; its children's colliders follow) and through bare Box2D
//    built as the engine builds it (same bodies, masses, friction, filter hook, sleeping and collision
//    settings; the summon bodies are posed at the same places and angles each step). Both count the
//    touching sensor contacts in Box2D's contact list ("box2dTouching", equal when the worlds match);
//    the engine's "touching" also holds the sensor pairs with no dynamic side, which Box2D never pairs.
//  - BM_SkillRun: a whole 900 s run per character, headless without drawing, played by the skilled
//    scripted player of scripted_run.hpp (it fights, dashes, heals at the shrines and answers every
//    choice panel), so the kits come into play. It prints the real-time factor, the level reached, the
//    skills owned, the lowest hit points and whether the character survived.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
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
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "game/skills/charged/corvane_special_charged_att_skill.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "game/skills/summon/general_rotating_summon.hpp"
#include "counting_new.hpp"
#include "scripted_run.hpp"

#include "bare_box2d.hpp"
#include "bench_crowd.hpp"
#include "bench_stage.hpp"

namespace {



// ---------------------------------------------------------------------------------------------------
// The fight frame

void BM_SkillFightFrame(benchmark::State& state) {
    bench::BenchFolders folders("aurafall-bench-skills");
    {
        engine::World world;
        content::InstallGame(world);
        game::SharedStats().selectedCharacterIndex = 1;
        game::SharedStats().maxHealth = 1e9f;
        bench::EnterStage(world, 1.f / 60);
        game::GameManager& gm = *game::GameManager::instance.Get();
        gm.currentHP = 1e9f;
        gm.SetAutoAttack(true);
        engine::GameObject* player = gm.playerMovementController->gameObject();
        // The skill sought below is learned by hand; what the level-ups offer would open a choice panel
        // that stops time, so they pay instead.
        // The ring: her summon skill learned and raised to the level of 7 summons.
        game::GeneralRotatingSummon* ring = nullptr;
        for (auto* s : player->GetComponentsInChildren<game::GeneralRotatingSummon>(true)) ring = s;
        ring->ActivateSkill();
        ring->gameObject()->SetActive(true);
        while (ring->Summons().size() < 7 && !ring->IsMaxLevel()) ring->UpgradeSkill();
        // The beam fires for the whole measurement once it has charged.
        auto* beam = player->GetComponentInChildren<game::CorvaneSpecialChargedAttSkill>(true);
        for (auto& r : beam->skillLevels) r.emittingTimeLimit = 1e6f;
        gm.availableSkills.clear();
        const engine::Vec2 centre = player->transform().position().xy();
        bench::Crowd crowd(world, static_cast<int>(state.range(0)));
        crowd.Fill(centre);
        // The beam charges and starts firing within the first second and a half; the rest of the minute
        // brings every pool and cache to its working size, as in the combat frame.
        engine::log::Capture quiet;
        for (int i = 0; i < bench::kWarmFrames; ++i) {
            crowd.TopUp(centre, crowd.Live());
            bench::CollectDrops();
            world.Frame(1.f / 60);
            if (quiet.Entries().size() > 1000) quiet.Clear();
        }
        bench::FrameTally tally;
        int live = crowd.Live();
        for (auto _ : state) {
            crowd.TopUp(centre, live);
            bench::CollectDrops();
            const long long before = bench::Allocations();
            {
                bench::TracedFrame traced;
                world.Frame(1.f / 60);
            }
            const long long frameAllocations = bench::Allocations() - before;
            state.PauseTiming();
            live = crowd.Live();
            tally.Add(live, frameAllocations);
            if (quiet.Entries().size() > 1000) quiet.Clear();
            state.ResumeTiming();
        }
        tally.Report(state);
        state.counters["summons"] = static_cast<double>(ring->Summons().size());
        state.counters["beamFiring"] = beam->currentState.value == game::CorvaneSpecialChargedAttSkill::SkillState::Emitting;
    }
}
BENCHMARK(BM_SkillFightFrame)->ArgName("enemies")->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---------------------------------------------------------------------------------------------------
// The physics step with a turning ring

constexpr int kBodies = 1000;
constexpr int kSensors = 200;
constexpr int kSummons = 7;
constexpr float kRingRadius = 2.4f;
constexpr float kArea = 20.f;
constexpr float kDt = 0.02f;
constexpr int kSteps = 400;

// The fixed layout both worlds share.
float Coord(int i, int salt) { return bench::LayoutCoord(i, salt, kArea); }
float DriftX(int i) { return Coord(i, 7) * 0.2f; }
float DriftY(int i) { return Coord(i, 11) * 0.2f; }
// The ring's angle at a step: one turn in 1.8 s.
float RingAngle(int step) { return static_cast<float>(step) * kDt * 200.f; }

int TouchingSensorContacts(b2World& world) {
    int n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) ++n;
    return n;
}

void BM_RingEngineStep(benchmark::State& state) {
    engine::World w;
    auto* physics = w.AddModule(std::make_unique<engine::PhysicsWorld>());
    // Each object is made off and switched on when complete, as a pooled copy is, so its body and shape
    // are built once with their final values.
    auto make = [&](const char* name, engine::GameObject* parent) {
        engine::GameObject* go = w.CreateObject(name, parent);
        go->SetActive(false);
        return go;
    };
    for (int i = 0; i < kBodies; ++i) {
        engine::GameObject* go = make("Enemy", nullptr);
        go->transform().SetPosition({Coord(i, 1), Coord(i, 2), 0});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetFixedRotation(true);
        rb->SetVelocity({DriftX(i), DriftY(i)});
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        go->SetActive(true);
    }
    for (int i = 0; i < kSensors; ++i) {
        engine::GameObject* go = make("Bolt", nullptr);
        go->transform().SetPosition({Coord(i, 3), Coord(i, 4), 0});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        rb->SetVelocity({DriftX(i + kBodies), DriftY(i + kBodies)});
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.6f);
        c->SetIsTrigger(true);
        go->SetActive(true);
    }
    engine::GameObject* ring = w.CreateObject("Ring");
    for (int i = 0; i < kSummons; ++i) {
        engine::GameObject* s = make("Summon", ring);
        const float a = static_cast<float>(i) * 360.f / kSummons * engine::mathf::kDeg2Rad;
        s->transform().SetLocalPosition({kRingRadius * std::sin(a), kRingRadius * std::cos(a), 0});
        s->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* c = s->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.4f);
        c->SetIsTrigger(true);
        s->SetActive(true);
    }
    int step = 0;
    auto advance = [&] {
        ring->transform().SetLocalRotation({RingAngle(step++), false});
        physics->PhysicsStep(kDt);
        physics->DispatchTriggers();
    };
    for (int i = 0; i < 10; ++i) advance();
    for (auto _ : state) advance();
    state.counters["touching"] = static_cast<double>(physics->touchingPairCount());
    state.counters["box2dTouching"] = TouchingSensorContacts(physics->box2d());
}
BENCHMARK(BM_RingEngineStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

void BM_RingBareBox2DStep(benchmark::State& state) {
    // What the engine hands Box2D: a contact filter asked for every new pair and a listener told of every
    // begin and end (both on one layer here, so every pair collides).
    struct Hooks : b2ContactFilter, bench::SensorTally {
        uint32_t matrix[32];
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return (matrix[a->GetUserData().pointer & 31] >> (b->GetUserData().pointer & 31)) & 1u;
        }
    } hooks;
    std::fill(std::begin(hooks.matrix), std::end(hooks.matrix), 0xFFFFFFFFu);
    b2World world({0, 0});
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(engine::PhysicsWorld().box2d().GetContinuousPhysics());
    world.SetContactFilter(&hooks);
    world.SetContactListener(&hooks);
    auto add = [&](float x, float y, float vx, float vy, bool sensor, float radius) {
        b2BodyDef bd;
        bd.type = sensor ? b2_kinematicBody : b2_dynamicBody;
        bd.position.Set(x, y);
        bd.fixedRotation = !sensor;
        bd.allowSleep = false;
        bd.linearVelocity.Set(vx, vy);
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
        if (!sensor) {  // the authored mass of 1
            b2MassData md;
            b->GetMassData(&md);
            md.mass = 1;
            b->SetMassData(&md);
        }
        return b;
    };
    for (int i = 0; i < kBodies; ++i) add(Coord(i, 1), Coord(i, 2), DriftX(i), DriftY(i), false, 0.3f);
    for (int i = 0; i < kSensors; ++i) add(Coord(i, 3), Coord(i, 4), DriftX(i + kBodies), DriftY(i + kBodies), true, 0.6f);
    std::vector<b2Body*> summons;
    for (int i = 0; i < kSummons; ++i) summons.push_back(add(0, 0, 0, 0, true, 0.4f));
    int step = 0;
    auto advance = [&] {
        const float ring = RingAngle(step++);
        for (int i = 0; i < kSummons; ++i) {
            const float a = (static_cast<float>(i) * 360.f / kSummons - ring) * engine::mathf::kDeg2Rad;
            summons[static_cast<size_t>(i)]->SetTransform({kRingRadius * std::sin(a), kRingRadius * std::cos(a)},
                                                          ring * engine::mathf::kDeg2Rad);
        }
        world.Step(kDt, 8, 3);
    };
    for (int i = 0; i < 10; ++i) advance();
    for (auto _ : state) advance();
    state.counters["touching"] = hooks.touching;
    state.counters["box2dTouching"] = TouchingSensorContacts(world);
}
BENCHMARK(BM_RingBareBox2DStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

// ---------------------------------------------------------------------------------------------------
// A whole run per character

void BM_SkillRun(benchmark::State& state) {
    const int character = static_cast<int>(state.range(0));
    scripted::Figures f;
    for (auto _ : state) f = scripted::PlayRun(character, scripted::Style::Skilled, 12);
    std::printf("%s: %.0f s of game time in %.2f s (%.1f times real time, %.1f by CPU time); level %d, %d skills"
                " owned after %d picks; lowest hit points %.0f%%; %s\n",
                scripted::kRoster[character], f.gameSeconds, f.wallSeconds, f.gameSeconds / f.wallSeconds,
                f.cpuSeconds > 0 ? f.gameSeconds / f.cpuSeconds : 0.0, f.level,
                f.owned, f.picks, f.lowestHp * 100.f, scripted::Outcome(f).c_str());
    state.counters["realTimeFactor"] = f.gameSeconds / f.wallSeconds;
    state.counters["cpuTimeFactor"] = f.cpuSeconds > 0 ? f.gameSeconds / f.cpuSeconds : 0.0;
    state.counters["level"] = f.level;
    state.counters["survived"] = f.diedAt < 0;
}
BENCHMARK(BM_SkillRun)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
