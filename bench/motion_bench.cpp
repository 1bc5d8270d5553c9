// Per-frame cost of the motion modules at the game's peak: 1,000 running tweens (the reserved room)
// and 300 animators with sprite, position and event tracks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

namespace {
using namespace engine;

// Google Benchmark times only the loop over `state`, so building the world and starting the tweens
// stays out of the figure.
void BM_ThousandTweens(benchmark::State& state) {
    World world;
    TweenSystem* sys = world.AddModule(std::make_unique<TweenSystem>());
    sys->SetCapacity(1000, 200);
    std::vector<GameObject*> objects;
    // `i % 3` splits the 1,000 objects into 334 moves, 333 rotations and 333 scales.
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = world.CreateObject("t");
        objects.push_back(go);
        // Endless so that every frame measures a full pool; a mix of the kinds the game runs.
        if (i % 3 == 0) Tweens::Move(go->transform(), {1, 2, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
        else if (i % 3 == 1) Tweens::RotateBy(go->transform(), 360.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
        else Tweens::Scale(go->transform(), 1.5f, 0.3f).SetLoops(-1, LoopType::Restart);
    }
    // Advances the tween module directly instead of running a whole world frame, so nothing else
    // is in the timing; one iteration is one frame at 120 Hz.
    for (auto _ : state) sys->Advance(1.f / 120.f, 1.f / 120.f);
    state.counters["tweens"] = static_cast<double>(sys->activeTweens());
}
BENCHMARK(BM_ThousandTweens)->Unit(benchmark::kMicrosecond);

// Receives the walk clip's event. The name given to `ops.Add` must stay the same text as the one
// in the clip's `Event` call.
struct Sink : ComponentT<Sink> {
    int hits = 0;
    void Ping() { ++hits; }
    static void DeclareOperations(engine::Operations<Sink>& ops) { ops.Add<&Sink::Ping>("Ping"); }
};

void BM_ThreeHundredAnimators(benchmark::State& state) {
    World world;
    AnimationSystem* sys = world.AddModule(std::make_unique<AnimationSystem>());
    auto walk = std::make_shared<AnimationClip>("Walk", 0.5f, true);
    // The position and scale tracks end on their first key's value, so the loop closes without a
    // jump. At normal speed one 0.5 s cycle spans 60 steps of 1/120 s.
    walk->PositionKeys("Body", {{0.f, Vec3{0, 0, 0}}, {0.25f, Vec3{0, 0.1f, 0}}, {0.5f, Vec3{0, 0, 0}}})
        .ScaleKeys("Body", {{0.f, Vec3{1, 1, 1}}, {0.25f, Vec3{1.1f, 0.9f, 1}}, {0.5f, Vec3{1, 1, 1}}})
        .RotationKeys("", {{0.f, -5.f}, {0.5f, 5.f}})
        .Event(0.25f, "Ping");
    auto idle = std::make_shared<AnimationClip>("Idle", 1.f, true);
    auto c = std::make_shared<AnimatorController>();
    // Starts true and is not changed here, so the condition from Idle to Walk holds and the one
    // back does not.
    c->AddBool("isMoving", true);
    c->AddFloat("animMoveSpeedMultiplier", 1.f);
    int sIdle = c->AddState("Idle", idle);
    int sWalk = c->AddState("Walk", walk);
    c->SetSpeedParameter(sWalk, "animMoveSpeedMultiplier");
    c->AddTransition(sIdle, sWalk).When("isMoving");
    c->AddTransition(sWalk, sIdle).WhenNot("isMoving");
    for (int i = 0; i < 300; ++i) {
        GameObject* go = world.CreateObject("enemy");
        // The child's name must match the "Body" tracks of the walk clip.
        world.CreateObject("Body", go);
        go->AddComponent<Sink>();
        // All 300 animators are handed the same controller, and with it the same two clips.
        go->AddComponent<Animator>()->SetController(c);
    }
    for (auto _ : state) sys->Advance(1.f / 120.f, 1.f / 120.f);
    state.counters["animators"] = static_cast<double>(sys->animatorCount());
}
BENCHMARK(BM_ThreeHundredAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace
