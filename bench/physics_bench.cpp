// One physics step of a crowded fight: 1,000 dynamic circle bodies and 200 kinematic trigger sensors packed
// into a 20 x 20 area, stepped through the engine's PhysicsWorld and, for comparison, through a bare Box2D
// world built the same way (same shapes, same step, a contact listener that only counts sensor touches).
// The engine's world also carries the stage's triggers that Box2D never sees, so its own passes run as
// they do in a fight: 2,000 gems and coins resting on the ground (triggers without a body, on a layer that
// only the character's magnet meets), the magnet itself on the character's body, and 24 effect areas
// (triggers without a body that the crowd walks through, as the reactions' zones and the shrines are).
// Those cost the bare world nothing, so the engine's time over the bare one is the whole price of its
// trigger passes.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>

#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

#include "bare_box2d.hpp"
#include "bench_stage.hpp"

namespace {

constexpr int kBodies = 1000;
constexpr int kSensors = 200;
constexpr float kArea = 20.f;
constexpr float kDt = 0.02f;

// The fixed layout both worlds share.
float Coord(int i, int salt) { return bench::LayoutCoord(i, salt, kArea); }

struct Toward {
    float x, y;
};
Toward Drift(int i) { return {Coord(i, 7) * 0.2f, Coord(i, 11) * 0.2f}; }

constexpr int kPickups = 2000;
constexpr int kAreas = 24;

void BM_EngineStep(benchmark::State& state) {
    engine::World w;
    auto* physics = w.AddModule(std::make_unique<engine::PhysicsWorld>());
    // The stage's layers as far as these triggers go: the pickups meet the magnet alone.
    const int pickupLayer = w.AddLayer("Pickup");
    const int magnetLayer = w.AddLayer("Magnet");
    const int areaLayer = w.AddLayer("AttFromPlayer");
    for (int other = 0; other < engine::PhysicsWorld::kLayerCount; ++other) {
        physics->SetLayerCollision(pickupLayer, other, other == magnetLayer);
        physics->SetLayerCollision(magnetLayer, other, other == pickupLayer);
    }
    struct Counter : engine::ComponentT<Counter> {
        int enters = 0;
        void OnTriggerEnter2D(engine::Collider2D*) override { ++enters; }
        void OnTriggerExit2D(engine::Collider2D*) override { --enters; }
    };
    for (int i = 0; i < kBodies; ++i) {
        engine::GameObject* go = w.CreateObject("Enemy");
        go->transform().SetPosition({Coord(i, 1), Coord(i, 2), 0});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetFixedRotation(true);
        rb->SetVelocity({Drift(i).x, Drift(i).y});
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    }
    for (int i = 0; i < kSensors; ++i) {
        engine::GameObject* go = w.CreateObject("Bolt");
        go->transform().SetPosition({Coord(i, 3), Coord(i, 4), 0});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
        rb->SetVelocity({Drift(i + kBodies).x, Drift(i + kBodies).y});
        go->AddComponent<Counter>();
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.6f);
        c->SetIsTrigger(true);
    }
    for (int i = 0; i < kPickups; ++i) {
        engine::GameObject* go = w.CreateObject("Gem");
        go->SetLayer(pickupLayer);
        go->transform().SetPosition({Coord(i, 5) * 1.5f, Coord(i, 6) * 1.5f, 0});
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.2f);
        c->SetIsTrigger(true);
    }
    {
        // The character in the middle with its magnet, which looks into the pickups' tree every step.
        engine::GameObject* go = w.CreateObject("Character");
        go->AddComponent<engine::Rigidbody2D>()->SetFixedRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        engine::GameObject* magnet = w.CreateObject("Magnet", go);
        magnet->SetLayer(magnetLayer);
        auto* c = magnet->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(2.f);
        c->SetIsTrigger(true);
    }
    for (int i = 0; i < kAreas; ++i) {
        engine::GameObject* go = w.CreateObject("EffectArea");
        go->SetLayer(areaLayer);
        go->transform().SetPosition({Coord(i, 8), Coord(i, 9), 0});
        go->AddComponent<Counter>();
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(1.5f);
        c->SetIsTrigger(true);
    }
    for (int i = 0; i < 10; ++i) {  // settle the initial overlaps
        physics->PhysicsStep(kDt);
        physics->DispatchTriggers();
    }
    for (auto _ : state) {
        physics->PhysicsStep(kDt);
        physics->DispatchTriggers();
    }
    state.counters["touching"] = static_cast<double>(physics->touchingPairCount());
}
// Both worlds drift as they step, so both run the same number of steps from the same start: otherwise
// each would be timed in a different crowd.
constexpr int kSteps = 400;
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

void BM_BareBox2DStep(benchmark::State& state) {
    bench::SensorTally listener;
    b2World world({0, 0});
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(engine::PhysicsWorld().box2d().GetContinuousPhysics());  // as the engine runs it
    world.SetContactListener(&listener);
    auto add = [&](int i, float x, float y, bool sensor) {
        b2BodyDef bd;
        bd.type = sensor ? b2_kinematicBody : b2_dynamicBody;
        bd.position.Set(x, y);
        bd.fixedRotation = true;
        bd.allowSleep = false;
        Toward v = Drift(i);
        bd.linearVelocity.Set(v.x, v.y);
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = sensor ? 0.6f : 0.3f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
        if (!sensor) {
            b2MassData md;
            b->GetMassData(&md);
            md.mass = 1;
            b->SetMassData(&md);
        }
    };
    for (int i = 0; i < kBodies; ++i) add(i, Coord(i, 1), Coord(i, 2), false);
    for (int i = 0; i < kSensors; ++i) add(i + kBodies, Coord(i, 3), Coord(i, 4), true);
    for (int i = 0; i < 10; ++i) world.Step(kDt, 8, 3);
    for (auto _ : state) world.Step(kDt, 8, 3);
    state.counters["touching"] = listener.touching;
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace
