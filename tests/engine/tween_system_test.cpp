// Tweens and sequences: clocks, start values, loops, kills, target lifetime and pool growth.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "harness/harness.hpp"

namespace {
using namespace engine;

// Sixteen steps make one second and eight make half, with no rounding error building up. That is
// why the tests can work out exact positions from step counts.
constexpr float kDt = 0.0625f;  // exact in binary and below the clock's long-frame clamp

// A plain component as a target for Tweens::To, which reads and writes level only through the two
// lambdas it is given.
struct Gauge : ComponentT<Gauge> {
    float level = 0.f;
};

// Every test runs a TweenSystem inside the harness's world. The world takes ownership of it; sys
// is a plain pointer kept for reading the pool counters.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys = h.world().AddModule(std::make_unique<TweenSystem>());
        go = h.world().CreateObject("Mover");
    }
    // The time scale is static and outlives the harness, so a test that leaves it at zero would
    // freeze the scaled tweens of the tests after it.
    void TearDown() override { Time::SetTimeScale(1.f); }
    float X() const { return go->transform().position().x; }
    test::Harness h;
    TweenSystem* sys = nullptr;
    GameObject* go = nullptr;
};

TEST(Ease, CurvesKeepTheirEndsAndShape) {
    // half is the curve's value at 0.5. InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it to 1
    // - 0.25 = 0.75; the cubic pair gives 0.125 and 0.875 in the same way.
    struct Case { Ease ease; float half; };
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f},
                   Case{Ease::InCubic, 0.125f}, Case{Ease::OutCubic, 0.875f}, Case{Ease::InOutQuad, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.f), 0.f);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.f), 1.f);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.5f), c.half);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);  // overshoots before settling
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, UnscaledRunsAndScaledStandsAtTimeScaleZero) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        go->transform().SetPosition({0, 0, 0});
        Time::SetTimeScale(0.f);
        int done = 0;
        // The callback holds done by reference, so the tween has to finish within this round of
        // the loop. The last 16 steps see to that for both cases.
        Tweens::MoveX(go->transform(), 8.f, 1.f).SetEase(Ease::Linear).SetUpdate(unscaled).OnComplete([&] { ++done; });
        h.Step(8, kDt);
        // Half a second of real time has gone by: the unscaled tween is at 8 * 0.5 = 4, while the
        // scaled one has not left 0.
        EXPECT_FLOAT_EQ(X(), unscaled ? 4.f : 0.f);
        h.Step(8, kDt);
        EXPECT_EQ(done, unscaled ? 1 : 0);
        Time::SetTimeScale(1.f);
        // With the clock running again the scaled tween plays its full second. The unscaled one
        // ended earlier, and its callback must not run a second time.
        h.Step(16, kDt);
        EXPECT_FLOAT_EQ(X(), 8.f);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, StartValueIsTakenAtTheFirstUpdateNotAtCreation) {
    TweenHandle t = Tweens::MoveX(go->transform(), 10.f, 1.f).SetEase(Ease::Linear);
    go->transform().SetPosition({6, 0, 0});  // moved after creation, before the first update
    h.Step(8, kDt);
    EXPECT_FLOAT_EQ(X(), 8.f);  // half-way from 6, not from 0
    EXPECT_TRUE(t.IsActive());

    // With a delay the start is taken when the delay ends.
    t.Kill();
    go->transform().SetPosition({0, 0, 0});
    Tweens::MoveX(go->transform(), 4.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    // The object is moved in the middle of the eight-step delay. The tween must start from 2, so
    // half-way to 4 is 3; a start taken at creation would give 2.
    h.Step(4, kDt);
    go->transform().SetPosition({2, 0, 0});
    h.Step(4, kDt);
    h.Step(8, kDt);  // half of the tween after its delay
    EXPECT_FLOAT_EQ(X(), 3.f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        go->transform().SetPosition({0, 0, 0});
        int done = 0;
        TweenHandle t = Tweens::MoveX(go->transform(), 8.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
        h.Step(4, kDt);
        // After 0.25 s the object is at 2. A plain kill leaves it there; a completing kill puts it
        // at 8 and runs the callback before returning, as the checks follow without another step.
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(X(), complete ? 8.f : 2.f);
        EXPECT_EQ(done, complete ? 1 : 0);
        h.Step(8, kDt);
        EXPECT_FLOAT_EQ(X(), complete ? 8.f : 2.f);  // nothing moves it afterwards
        EXPECT_EQ(done, complete ? 1 : 0);
        t.Kill(true);  // a second kill on a dead handle does nothing
        EXPECT_EQ(done, complete ? 1 : 0);
    }
}

// Killing by object has to find tweens whose target is the object's transform as well as those
// whose target is another component on it. Neither tween here targets the object itself.
TEST_F(TweenTest, KillByTargetCoversTheObjectAndItsComponents) {
    auto* gauge = go->AddComponent<Gauge>();
    GameObject* other = h.world().CreateObject("Other");
    int done = 0;
    Tweens::Scale(go->transform(), 2.f, 1.f).OnComplete([&] { ++done; });
    Tweens::To(gauge, [](Gauge& g) { return g.level; }, [](Gauge& g, float v) { g.level = v; }, 1.f, 1.f)
        .OnComplete([&] { ++done; });
    TweenHandle kept = Tweens::Scale(other->transform(), 2.f, 1.f);
    h.Step(2, kDt);
    // The return value is the number of tweens ended. With completion both jump to their end
    // values and both callbacks run, while the tween of the other object goes on.
    EXPECT_EQ(Tweens::Kill(go, true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(gauge->level, 1.f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.f);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_FALSE(kept.IsActive());
}

// Killing by target skips the running records unless one may have the object as target or owner, so
// the bookkeeping of who is targeted must follow every way a target is set, changed and let go.
TEST_F(TweenTest, KillByTargetFollowsTargetsAsRecordsAreRetargetedAndReused) {
    GameObject* a = h.world().CreateObject("A");
    GameObject* b = h.world().CreateObject("B");
    // A tween that ended lets its object go; its record, reused for B, is B's.
    Tweens::Scale(a->transform(), 2.f, 0.1f);
    h.Step(4, kDt);
    TweenHandle onB = Tweens::Scale(b->transform(), 2.f, 1.f);
    EXPECT_EQ(Tweens::Kill(a), 0);
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_FALSE(onB.IsActive());

    // A sequence handed from A to B; and one that takes its owner from its first tween.
    SequenceHandle moved = Tweens::NewSequence().AppendInterval(1.f).SetTarget(a).SetTarget(b);
    SequenceHandle owned = Tweens::NewSequence().Append(Tweens::MoveX(a->transform(), 1.f, 1.f));
    h.Step(1, kDt);
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_EQ(Tweens::Kill(a), 1) << "the sequence; its own tween goes with it";
    EXPECT_FALSE(owned.IsActive());
    h.Step(1, kDt);

    // An object destroyed with a tween running: a newcomer in its slot has only its own tween killed.
    Tweens::Scale(a->transform(), 2.f, 1.f);
    h.world().Destroy(a);
    h.Step(1, kDt);
    GameObject* c = h.world().CreateObject("C");
    EXPECT_EQ(Tweens::Kill(c), 0);
    Tweens::Scale(c->transform(), 2.f, 1.f);
    EXPECT_EQ(Tweens::Kill(c), 1);
    EXPECT_EQ(Tweens::Kill(c), 0);
}

TEST_F(TweenTest, EndsSilentlyWhenItsTargetIsDestroyed) {
    int done = 0;
    auto* gauge = go->AddComponent<Gauge>();
    TweenHandle a = Tweens::MoveX(go->transform(), 8.f, 1.f).OnComplete([&] { ++done; });
    TweenHandle b = Tweens::To(gauge, [](Gauge& g) { return g.level; }, [](Gauge& g, float v) { g.level = v; }, 1.f, 1.f)
                        .OnComplete([&] { ++done; });
    h.Step(2, kDt);
    h.world().Destroy(go);
    // These 24 steps last 1.5 s, longer than either tween, so a callback that was merely late
    // would show up. The empty pool shows that both slots were given back.
    h.Step(24, kDt);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(sys->activeTweens(), 0u);
}

// A step looks its target up only after a target died: one freed without being destroyed through the
// world, one given to a new tween after it was destroyed, and one destroyed by a callback in the
// middle of an update must still end the tween before it writes to them.
TEST_F(TweenTest, EndsSilentlyWhenItsTargetIsFreedOrWasDestroyedBeforeItBegan) {
    struct Dial : Object {
        float turn = 0.f;
    };
    auto turn = [](Dial& d) { return d.turn; };
    auto setTurn = [](Dial& d, float v) { d.turn = v; };
    int done = 0;
    auto dial = std::make_unique<Dial>();
    TweenHandle freed = Tweens::To(dial.get(), +turn, +setTurn, 1.f, 1.f).OnComplete([&] { ++done; });
    h.Step(2, kDt);
    EXPECT_GT(dial->turn, 0.f);
    dial.reset();
    h.Step(20, kDt);
    EXPECT_FALSE(freed.IsActive());

    auto* gauge = go->AddComponent<Gauge>();
    h.world().Destroy(go);
    TweenHandle late = Tweens::MoveX(go->transform(), 8.f, 1.f).OnComplete([&] { ++done; });
    TweenHandle lateValue =
        Tweens::To(gauge, [](Gauge& g) { return g.level; }, [](Gauge& g, float v) { g.level = v; }, 1.f, 1.f)
            .OnComplete([&] { ++done; });
    h.Step(20, kDt);
    EXPECT_FALSE(late.IsActive());
    EXPECT_FALSE(lateValue.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(sys->activeTweens(), 0u);

    // A target destroyed by a callback in the middle of an update gets no write later in that update.
    static int writesToDead = 0;
    GameObject* victim = h.world().CreateObject("Victim");
    auto* level = victim->AddComponent<Gauge>();
    TweenHandle killer = Tweens::MoveX(victim->transform(), 1.f, 0.25f).OnComplete([&] { h.world().Destroy(victim); });
    TweenHandle after =
        Tweens::To(level, [](Gauge& g) { return g.level; },
                   [](Gauge& g, float v) {
                       g.level = v;
                       writesToDead += g.Alive() ? 0 : 1;
                   },
                   1.f, 1.f)
            .OnComplete([&] { ++done; });
    h.Step(20, kDt);
    EXPECT_FALSE(killer.IsActive());
    EXPECT_FALSE(after.IsActive());
    EXPECT_EQ(writesToDead, 0);
    EXPECT_EQ(done, 0);

    // Once the dead are gone, a live target's tween runs on to its end.
    GameObject* other = h.world().CreateObject("Other");
    Tweens::MoveX(other->transform(), 2.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    h.Step(10, kDt);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2.f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RelativeRotationLoopsIncrementallyOrRestarts) {
    // After 2.5 loops Incremental has added two full turns and a half, 2 * 360 + 180 = 900, and
    // the angle is not wrapped. Restart is half-way through a fresh turn at 180. Yoyo runs its
    // third loop forwards again, so it is at 180 too.
    struct Case { LoopType type; float afterTwoAndAHalf; };
    for (Case c : {Case{LoopType::Incremental, 900.f}, Case{LoopType::Restart, 180.f}, Case{LoopType::Yoyo, 180.f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        go->transform().SetLocalRotation({0.f});
        TweenHandle spin = Tweens::RotateBy(go->transform(), 360.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, c.type);
        h.Step(40, kDt);
        EXPECT_NEAR(go->transform().localRotation().z, c.afterTwoAndAHalf, 1e-3f);
        EXPECT_TRUE(spin.IsActive());
        // A loop count of -1 never ends by itself, so without this kill the spin would go on
        // turning the object during the next case.
        spin.Kill();
    }
    // Counted loops end on the last loop's end value.
    go->transform().SetLocalRotation({10.f});
    Tweens::RotateBy(go->transform(), 90.f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    // The three loops take 1.5 s and each adds 90 to the start of 10, giving 280. The steps run on
    // to 5 s to show that the angle then stays put.
    h.Step(80, kDt);
    EXPECT_FLOAT_EQ(go->transform().localRotation().z, 280.f);
}

// Turning to an angle starts from the wrapped current angle, or the turn of it nearest the target.
TEST_F(TweenTest, RotateStartsFromTheWrappedAngleOrTakesTheShortestWay) {
    struct Case { float current, target; RotateMode mode; float halfway; };
    // Wrapped brings 710 to 710 - 720 = -10, and half-way from there to 30 is 10. Shortest takes
    // 170 as -190, the turn nearest to -170, so half-way is -180.
    const Case cases[] = {
        {710.f, 30.f, RotateMode::Wrapped, 10.f},      // from -10, not from 710
        {-370.f, 0.f, RotateMode::Wrapped, -5.f},
        {170.f, -170.f, RotateMode::Wrapped, 0.f},     // wrapped, but the long way round
        {170.f, -170.f, RotateMode::Shortest, -180.f}, // through 180
        {710.f, 30.f, RotateMode::Shortest, 10.f},
        {-350.f, 0.f, RotateMode::Shortest, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " to " + std::to_string(c.target));
        go->transform().SetLocalRotation({c.current});
        Tweens::Rotate(go->transform(), c.target, 1.f, c.mode).SetEase(Ease::Linear);
        h.Step(8, kDt);
        EXPECT_NEAR(go->transform().localRotation().z, c.halfway, 1e-3f);
        // Eighteen steps in all, two more than the tween needs. It must end on the target as it
        // was given, such as -170, and not on an equal angle from another turn.
        h.Step(10, kDt);
        EXPECT_FLOAT_EQ(go->transform().localRotation().z, c.target);
    }
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks) {
    auto* gauge = go->AddComponent<Gauge>();
    std::vector<std::string> log;
    // Builds a linear tween of the gauge's level. It captures by reference and is called only
    // inside this test.
    auto fill = [&](float to, float d) {
        return Tweens::To(gauge, [](Gauge& g) { return g.level; }, [](Gauge& g, float v) { g.level = v; }, to, d)
            .SetEase(Ease::Linear);
    };
    // On the timeline the scale up and the joined fill share 0 to 0.25, the scale down runs from
    // 0.25 to 0.5, "middle" falls at 0.5, the interval lasts until 0.75 and "end" falls there. The
    // inserted move spans 0 to 1 alongside them.
    SequenceHandle seq = Tweens::NewSequence()
                             .Append(Tweens::Scale(go->transform(), 1.5f, 0.25f).SetEase(Ease::Linear))
                             .Join(fill(1.f, 0.25f))
                             .Append(Tweens::Scale(go->transform(), 1.f, 0.25f).SetEase(Ease::Linear))
                             .AppendCallback([&] { log.push_back("middle"); })
                             .AppendInterval(0.25f)
                             .AppendCallback([&] { log.push_back("end"); })
                             .Insert(0.f, Tweens::MoveX(go->transform(), 4.f, 1.f).SetEase(Ease::Linear))
                             .OnComplete([&] { log.push_back("complete"); });
    // The appended parts add up to only 0.75 s; the inserted one-second move stretches the whole
    // to 1.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    h.Step(4, kDt);  // 0.25
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(gauge->level, 1.f);
    // The inserted move runs beside the appended steps from the start: a quarter of the way to 4
    // is 1.
    EXPECT_FLOAT_EQ(X(), 1.f);
    h.Step(4, kDt);  // 0.5
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle"}));
    h.Step(4, kDt);  // 0.75: the interval is over
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "end"}));
    h.Step(4, kDt);  // 1.0: the inserted move ends the sequence
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "end", "complete"}));
    EXPECT_FLOAT_EQ(X(), 4.f);
    EXPECT_FALSE(seq.IsActive());
    h.Step(2, kDt);
    EXPECT_EQ(sys->activeTweens(), 0u);
    EXPECT_EQ(sys->activeSequences(), 0u);
}

TEST_F(TweenTest, SequenceCallbackThatDestroysItsTargetEndsItQuietly) {
    // Counts three calls that must not happen once the target is gone: the next callback at the
    // same moment, the completion of the second move and the completion of the sequence.
    int later = 0;
    SequenceHandle seq = Tweens::NewSequence()
                             .Append(Tweens::MoveY(go->transform(), -0.3f, 0.25f).SetEase(Ease::InQuad))
                             .AppendCallback([&] { h.world().Destroy(go); })
                             .AppendCallback([&] { ++later; })
                             .Append(Tweens::MoveY(go->transform(), 0.f, 0.25f).OnComplete([&] { ++later; }))
                             .OnComplete([&] { ++later; });
    // One second, twice the length of the sequence, so that whatever was still to come would have
    // had its turn.
    h.Step(16, kDt);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(seq.IsActive());
    h.Step(2, kDt);
    EXPECT_EQ(sys->activeTweens(), 0u);
    EXPECT_EQ(sys->activeSequences(), 0u);
}

TEST_F(TweenTest, SequenceKillWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        go->transform().SetPosition({0, 0, 0});
        int calls = 0;
        SequenceHandle seq = Tweens::NewSequence()
                                 .Append(Tweens::MoveX(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
                                 .AppendCallback([&] { ++calls; })
                                 .Append(Tweens::MoveX(go->transform(), 3.f, 0.5f).SetEase(Ease::Linear))
                                 .OnComplete([&] { ++calls; });
        // At 0.25 s the first move is half done, at 0.5, and the callback after it has not been
        // reached.
        h.Step(4, kDt);
        seq.Kill(complete);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FLOAT_EQ(X(), complete ? 3.f : 0.5f);
        // Completing runs what was skipped: the callback between the moves and then the sequence's
        // own completion, with the object at the end of the second move.
        EXPECT_EQ(calls, complete ? 2 : 0);
        h.Step(8, kDt);
        EXPECT_FLOAT_EQ(X(), complete ? 3.f : 0.5f);
    }
    // Owned by an object: killed with the other tweens of that object.
    SequenceHandle owned = Tweens::NewSequence().AppendInterval(1.f).SetTarget(go);
    // An interval moves nothing, so only SetTarget ties this sequence to the object. It counts as
    // one, and the sequences of the loop above are already gone.
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_FALSE(owned.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRestartFromTheStart) {
    go->transform().SetPosition({0, 0, 0});
    int ticks = 0;
    SequenceHandle seq = Tweens::NewSequence()
                             .Append(Tweens::MoveX(go->transform(), 2.f, 0.5f).SetEase(Ease::Linear))
                             .AppendCallback([&] { ++ticks; })
                             .SetLoops(3);
    // The first loop uses 0.5 s and the remaining 0.125 s is a quarter of the second. The move
    // starts again from 0 and not from 2, so x is 0.5.
    h.Step(10, kDt);  // 0.625: a quarter into the second loop
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_EQ(ticks, 1);
    h.Step(40, kDt);
    // The callback runs once in each of the three loops, the last one included.
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(seq.IsActive());
}

// A callback that adds to its own running sequence (past the room kept for its items and callbacks)
// keeps running on its own captures, and what it added runs in turn; the sequence loops on them all.
TEST_F(TweenTest, SequenceCallbackMayAddToItsOwnSequence) {
    std::vector<int> ran;
    SequenceHandle seq = Tweens::NewSequence();
    seq.AppendCallback([&ran, seq]() mutable {
           ran.push_back(0);
           if (ran.size() > 1) return;  // adds once, on the first loop
           for (int k = 1; k <= 12; ++k) seq.InsertCallback(0.f, [&ran, k] { ran.push_back(k); });
           ran.push_back(-1);  // still running on its own captures
       })
        .AppendInterval(0.5f)
        .SetLoops(2);
    h.Step(1, kDt);
    ASSERT_GE(ran.size(), 2u);
    EXPECT_EQ(ran[0], 0);
    EXPECT_EQ(ran[1], -1);
    h.Step(20, kDt);  // past the first loop and into the second
    std::vector<int> expected{0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(ran, expected);
}

TEST_F(TweenTest, PoolsGrowPastTheirReservationAndReuseSlots) {
    Tweens::SetCapacity(1000, 200);
    EXPECT_GE(sys->tweenCapacity(), 1000u);
    EXPECT_GE(sys->sequenceCapacity(), 200u);
    std::vector<GameObject*> objects;
    // Both pools are pushed past what was reserved: 1300 tweens against 1000 and, below, 250
    // sequences against 200.
    for (int i = 0; i < 1300; ++i) {
        objects.push_back(h.world().CreateObject("o"));
        Tweens::MoveX(objects.back()->transform(), 1.f, 0.25f);
    }
    for (int i = 0; i < 250; ++i) Tweens::NewSequence().Append(Tweens::MoveY(objects[i]->transform(), 1.f, 0.25f));
    // A tween inside a sequence takes a slot of its own, hence 1300 + 250. The tweens are counted
    // as active from their creation, before any step has run.
    EXPECT_EQ(sys->activeTweens(), 1550u);
    EXPECT_EQ(sys->activeSequences(), 250u);
    h.Step(6, kDt);
    // Growing the pool must not lose or mix up running tweens, so each object is checked. The
    // fatal check stops at the first wrong one.
    for (GameObject* o : objects) ASSERT_FLOAT_EQ(o->transform().position().x, 1.f);
    EXPECT_FLOAT_EQ(objects[0]->transform().position().y, 1.f);
    EXPECT_EQ(sys->activeTweens(), 0u);
    EXPECT_EQ(sys->activeSequences(), 0u);
    size_t capacity = sys->tweenCapacity();
    // 1300 new tweens fit into the 1550 slots just released, so the capacity must not change.
    for (GameObject* o : objects) Tweens::MoveX(o->transform(), 0.f, 0.25f);
    EXPECT_EQ(sys->tweenCapacity(), capacity);  // the freed slots are used again
}

TEST_F(TweenTest, RefusedInputIsLoggedAndHarmless) {
    log::Capture capture;
    // The cast gives the template its target type, which a bare nullptr could not.
    TweenHandle none = Tweens::To(static_cast<Gauge*>(nullptr), [](Gauge& g) { return g.level; },
                                  [](Gauge& g, float v) { g.level = v; }, 1.f, 1.f);
    EXPECT_FALSE(none.IsActive());
    // A refused tween still returns a handle that can be chained, so callers need not test it
    // before setting options or killing it.
    none.SetEase(Ease::Linear).SetLoops(2).OnComplete([] {});
    none.Kill(true);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "target is missing"));

    // Two bad values at once: a loop count of zero, which is reported, and a negative duration.
    // The object must still arrive at the end value.
    TweenHandle bad = Tweens::MoveX(go->transform(), 3.f, -1.f).SetLoops(0);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "loops"));
    h.Step(2, kDt);
    EXPECT_FLOAT_EQ(X(), 3.f);  // a negative duration ends at once
    EXPECT_FALSE(bad.IsActive());
}

}  // namespace

namespace {
// Each transform tween drives its own vector: world or local position (whole or one axis) or the
// local scale, of a child under a moved parent, and leaves the other axes where they were.
TEST_F(TweenTest, TransformTweensDriveTheirOwnVectorAndAxis) {
    // start is a plain function pointer, which works because the lambdas in the table capture
    // nothing. The three vectors are the child's expected state after the tween.
    struct Case {
        const char* name;
        TweenHandle (*start)(Transform&);
        Vec3 world, local, scale;
    };
    const Case cases[] = {
        {"Move", [](Transform& t) { return Tweens::Move(t, {4, 5, 6}, 1.f); }, {4, 5, 6}, {3, 3, 6}, {1, 1, 1}},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 4, 1.f); }, {4, 4, 3}, {3, 2, 3}, {1, 1, 1}},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, 5, 1.f); }, {3, 5, 3}, {2, 3, 3}, {1, 1, 1}},
        {"LocalMove", [](Transform& t) { return Tweens::LocalMove(t, {4, 5, 6}, 1.f); }, {5, 7, 6}, {4, 5, 6}, {1, 1, 1}},
        {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, 4, 1.f); }, {5, 4, 3}, {4, 2, 3}, {1, 1, 1}},
        {"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, 5, 1.f); }, {3, 7, 3}, {2, 5, 3}, {1, 1, 1}},
        {"Scale", [](Transform& t) { return Tweens::Scale(t, Vec3{2, 3, 4}, 1.f); }, {3, 4, 3}, {2, 2, 3}, {2, 3, 4}},
    };
    // The child starts at local (2, 2, 3) under a parent at (1, 2, 0), so at world (3, 4, 3).
    // MoveX to 4 therefore ends at world x 4 and local x 3, while LocalMoveX to 4 ends at local x
    // 4 and world x 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = h.world().CreateObject("Parent");
        parent->transform().SetPosition({1, 2, 0});
        GameObject* child = h.world().CreateObject("Child");
        child->transform().SetParent(&parent->transform(), false);
        child->transform().SetLocalPosition({2, 2, 3});
        c.start(child->transform()).SetEase(Ease::Linear);
        // Twenty steps are 1.25 s, past the end of the one-second tween, so the final values are
        // compared.
        h.Step(20, kDt);
        EXPECT_EQ(child->transform().position(), c.world);
        EXPECT_EQ(child->transform().localPosition(), c.local);
        EXPECT_EQ(child->transform().localScale(), c.scale);
    }
}
}  // namespace
