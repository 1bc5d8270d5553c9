// Timed routines: every wait kind at time scale 1 and 0, stopping, and ending with their object.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "harness/harness.hpp"

namespace {
using engine::ComponentT;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;

// Runs coroutines on a host component and checks in which frame they resume, in which order, and
// when they must not resume. A routine runs synchronously inside StartRoutine until its first
// wait, and stepping the harness resumes it when that wait is over. Most routines leave text marks
// on the host, so a test can read how far each one got. This counter is global because one test
// destroys the host and must still be able to tell whether its routine went on. The last test runs
// many routines at once to check handles and local state.
int g_resumes = 0;

// Can be awaited through a shared pointer because it answers isDone(); the test sets the flag to
// finish the load.
struct FakeLoad {
    bool done = false;
    bool isDone() const { return done; }
};  // counts Counter's steps past the end of its host's life

struct Host : ComponentT<Host> {
    std::vector<std::string> marks;
    int steps = 0;

    // Takes a function and not a finished wait, because each turn of the loop needs a new one. It
    // is passed by value so the coroutine keeps its own copy while suspended. The first step is
    // counted during StartRoutine itself.
    Routine Counter(std::function<engine::detail::WaitAwaiter()> wait) {
        for (;;) {
            ++steps;
            ++g_resumes;
            co_await wait();
        }
    }
    // The name is also taken by value: a reference to the caller's temporary would be dangling
    // after the first wait.
    Routine Marked(std::string name, std::function<engine::detail::WaitAwaiter()> wait) {
        marks.push_back(name + ".begin");
        co_await wait();
        marks.push_back(name + ".end");
    }
    // Takes the address of the handle because the handle's value does not exist until StartRoutine
    // has returned.
    Routine StopSelf(RoutineHandle* self) {
        co_await engine::NextFrame();  // the caller has stored the handle by now
        marks.push_back("before");
        // Stopping does not cut off the running code; it carries on to the next wait and is never
        // resumed from there, so "after" stays unwritten.
        StopRoutine(*self);
        co_await engine::NextFrame();
        marks.push_back("after");
    }
    Routine SwitchOwnObjectOff() {
        marks.push_back("before");
        // Runs before the first wait, so the object goes off while StartRoutine is still starting
        // this very routine.
        gameObject()->SetActive(false);
        co_await engine::NextFrame();
        marks.push_back("after");
    }
    Routine Child() {
        marks.push_back("child.begin");
        co_await engine::WaitSeconds(0.1f);
        marks.push_back("child.end");
    }
    Routine Parent() {
        marks.push_back("parent.begin");
        // Awaiting another routine starts it at once, so "child.begin" is written before
        // StartRoutine returns for the parent.
        co_await Child();
        marks.push_back("parent.end");
    }
    Routine StartsOneThatSwitchesOff() {
        marks.push_back("outer.begin");
        StartRoutine(SwitchOwnObjectOff());  // stops this routine while it is still running
        // Still reached although this routine is already stopped: its frame has to stay valid
        // until it next suspends.
        marks.push_back("outer.after-start");
        co_await engine::NextFrame();
        marks.push_back("outer.end");
    }
    Routine AwaitLoad(std::shared_ptr<FakeLoad> op) {
        marks.push_back("w.begin");
        co_await op;
        marks.push_back("w.end");
    }
    Routine Throws() {
        // Waits first, so the exception arises while the world steps a frame and not inside
        // StartRoutine.
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    test::Harness h;
    // Each of these members is initialised from the ones above it, so their order must be kept.
    engine::World& w = h.world();
    GameObject* go = w.CreateObject("Host");
    Host* host = go->AddComponent<Host>();
    // Read by the condition wait through this, so each run can set a new target frame without
    // rebuilding the case.
    uint64_t flipFrame = 0;

    // Frames of 1/16 s (exact in binary, under the long-frame clamp) until the routine's mark "w.end" appears; -1 if not within the limit.
    int FramesUntilEnd(int limit = 40) {
        // Forty frames are 2.5 s, well over the longest wait of 0.5 s, so running out means the
        // wait does not end. The count starts at 1, and the routine must be named "w" for its last
        // mark to be recognised.
        for (int i = 1; i <= limit; ++i) {
            h.Step(1, 0.0625f);
            if (!host->marks.empty() && host->marks.back() == "w.end") return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, WaitsAtTimeScaleOneAndZero) {
    struct Case {
        const char* what;
        std::function<engine::detail::WaitAwaiter()> wait;
        int framesAtScale1;  // frames of 1/16 s
        int framesAtScale0;  // -1: never
    };
    // Timed waits divide by 1/16 s: 0.5 s takes 8 frames, 0.375 s takes 6 and 0.25 s takes 4. At
    // scale 0 the positive scaled wait alone never ends.
    const Case cases[] = {
        {"scaled 0.5 s", [] { return engine::WaitSeconds(0.5f); }, 8, -1},
        {"condition false then true", [this] { return engine::WaitUntil([this] { return w.frame() >= flipFrame; }); }, 3, 3},
        {"scaled 0 s still yields a frame", [] { return engine::WaitSeconds(0.f); }, 1, 1},
        {"scaled negative", [] { return engine::WaitSeconds(-3.f); }, 1, 1},
        {"unscaled 0.375 s", [] { return engine::WaitUnscaled(0.375f); }, 6, 6},
        {"wall clock 0.25 s", [] { return engine::WaitRealtime(0.25f); }, 4, 4},
        {"next frame", [] { return engine::NextFrame(); }, 1, 1},
        {"end of frame", [] { return engine::EndOfFrame(); }, 1, 1},
        {"condition already true", [] { return engine::WaitUntil([] { return true; }); }, 1, 1},
    };
    for (float scale : {1.f, 0.f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at time scale " + std::to_string(scale));
            w.clock().timeScale = scale;
            host->marks.clear();
            // A scaled wait at scale 0 is still suspended when its case is over; without this it
            // would linger into the cases that follow.
            host->StopAllRoutines();
            // Frames are counted even at scale 0, so the condition comes true on the third stepped
            // frame in both passes.
            flipFrame = w.frame() + 3;
            host->StartRoutine(host->Marked("w", c.wait));
            EXPECT_EQ(host->marks, (std::vector<std::string>{"w.begin"})) << "runs synchronously to its first wait";
            EXPECT_EQ(FramesUntilEnd(), scale > 0 ? c.framesAtScale1 : c.framesAtScale0);
        }
    }

    w.clock().timeScale = 1.f;
    host->marks.clear();
    auto op = std::make_shared<FakeLoad>();
    host->StartRoutine(host->AwaitLoad(op));
    h.Step(3);
    // Three frames with the flag unset must not resume the routine.
    EXPECT_EQ(host->marks.back(), "w.begin");
    op->done = true;
    EXPECT_EQ(FramesUntilEnd(), 1) << "an async operation";
}

TEST_F(RoutineTest, WallClockWaitFollowsTheWallClockAlone) {
    host->StartRoutine(host->Marked("w", [] { return engine::WaitRealtime(5.f); }));
    // Moves the wall clock by the full wait while the frame that follows lasts one millisecond, so
    // game time cannot be what ended it.
    h.AdvanceWallClock(5.f);
    h.Step(1, 0.001f);
    EXPECT_EQ(host->marks.back(), "w.end");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameStepsOfTheSameFrame) {
    struct Probe : ComponentT<Probe> {
        Host* host = nullptr;
        void Update() override {
            // The empty check starts the routine once; later Updates find its marks and do
            // nothing.
            if (host->marks.empty()) host->StartRoutine(host->Marked("eof", [] { return engine::EndOfFrame(); }));
        }
    };
    go->AddComponent<Probe>()->host = host;
    h.Step();  // Start
    h.Step();  // Update starts the routine; its end-of-frame wait ends in this frame
    EXPECT_EQ(host->marks, (std::vector<std::string>{"eof.begin", "eof.end"}));
}

TEST_F(RoutineTest, StopByHandleAllAndWhenFinished) {
    RoutineHandle a = host->StartRoutine(host->Counter([] { return engine::NextFrame(); }));
    RoutineHandle b = host->StartRoutine(host->Counter([] { return engine::NextFrame(); }));
    EXPECT_TRUE(a.Running());
    h.Step();
    // Each of the two routines steps once when started and once in this frame, which makes 4.
    EXPECT_EQ(host->steps, 4);
    host->StopRoutine(a);
    EXPECT_FALSE(a);
    h.Step();
    // Only b is left to step, so the total rises by one.
    EXPECT_EQ(host->steps, 5);
    host->StopAllRoutines();
    EXPECT_FALSE(b.Running());
    h.Step();
    EXPECT_EQ(host->steps, 5);

    RoutineHandle finished = host->StartRoutine(host->Marked("w", [] { return engine::NextFrame(); }));
    h.Step();
    EXPECT_FALSE(finished.Running());
    host->StopRoutine(finished);  // no-op
    h.Step();
    // Stopped and finished routines both leave the world's list, not just their handles.
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStopsItselfOrSwitchesItsObjectOff) {
    RoutineHandle self;
    self = host->StartRoutine(host->StopSelf(&self));
    // The first frame writes "before" and stops; the second would write "after" if the stop had
    // not held.
    h.Step(2);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"before"}));

    host->marks.clear();
    host->StartRoutine(host->SwitchOwnObjectOff());
    h.Step(2);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(RoutineTest, RoutineThatStartsOneWhichSwitchesTheObjectOffEndsSafely) {
    host->StartRoutine(host->StartsOneThatSwitchesOff());
    h.Step(3);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"outer.begin", "before", "outer.after-start"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->marks, (std::vector<std::string>{"parent.begin", "child.begin"}));
    h.StepSeconds(0.5f);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));

    host->marks.clear();
    RoutineHandle parent = host->StartRoutine(host->Parent());
    // Stopped while the child is still in its 0.1 s wait, so neither end mark may appear in the
    // half second that follows.
    host->StopRoutine(parent);
    h.StepSeconds(0.5f);
    EXPECT_EQ(host->marks, (std::vector<std::string>{"parent.begin", "child.begin"})) << "stopping the parent stops the child";
}

TEST_F(RoutineTest, AllEndWhenTheObjectIsSwitchedOffOrDestroyed) {
    // A wait of zero resumes on each frame, so a surviving routine would raise the count quickly.
    host->StartRoutine(host->Counter([] { return engine::WaitSeconds(0.f); }));
    h.Step();
    int before = host->steps;
    go->SetActive(false);
    // No frame passes between off and on, so the routine must end at the switch itself and not at
    // some later check.
    go->SetActive(true);
    h.Step(3);
    EXPECT_EQ(host->steps, before) << "switching off ended it; switching on does not restart it";

    host->StartRoutine(host->Counter([] { return engine::NextFrame(); }));
    // Read after the start, so the first synchronous step is already included and any growth is a
    // resume.
    before = g_resumes;
    struct Killer : ComponentT<Killer> {
        GameObject* victim = nullptr;
        void Update() override { engine::Destroy(victim); }
    };
    w.CreateObject("Killer")->AddComponent<Killer>()->victim = go;
    h.Step();  // the Killer destroys the host in its first Update
    EXPECT_EQ(g_resumes, before) << "the routine of an object destroyed earlier in the frame does not resume";
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectOrThrowingIsLoggedNotFatal) {
    engine::log::Capture logs;
    host->StartRoutine(host->Throws());
    h.Step(2);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "boom"));
    go->SetActive(false);
    RoutineHandle none = host->StartRoutine(host->Counter([] { return engine::NextFrame(); }));
    // An inactive object gets an empty handle and a warning, and no exception reaches the caller.
    EXPECT_FALSE(none);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "inactive"));
}

}  // namespace

// Routines started, stopped and finished in a mixed order, over frames where the list is compacted:
// every handle keeps answering for its own routine, and routines alive at the same time never share
// state (their frames are recycled blocks, so a block handed out twice would show here).
TEST(RoutineBookkeeping, HandlesAndStateSurviveStopsFinishesAndReuse) {
    test::Harness h;
    GameObject* go = h.world().CreateObject("Host");
    struct Keeper : ComponentT<Keeper> {
        std::vector<int> reports;
        Routine Hold(int id, int frames) {
            // These values live across waits and therefore in the coroutine's own frame. If two
            // routines shared a block, one would overwrite the other's numbers, the average would
            // no longer match the id, and -1 would be reported.
            int own[16];
            for (int& v : own) v = id;
            for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
            int sum = 0;
            for (int v : own) sum += v;
            reports.push_back(sum / 16 == id ? id : -1);
        }
    };
    auto* k = go->AddComponent<Keeper>();
    for (int round = 0; round < 3; ++round) {
        k->reports.clear();
        std::vector<RoutineHandle> handles;
        // Ids differ across rounds, so a value left over from an earlier round is recognisable.
        // Lengths cycle from 1 to 4 frames: routine 5 of round 1 has id 105 and waits 1 + 5 % 4 =
        // 2 frames.
        for (int i = 0; i < 30; ++i) handles.push_back(k->StartRoutine(k->Hold(round * 100 + i, 1 + i % 4)));
        // Stops every third routine, 10 of the 30, before any frame has run, so those never
        // report.
        for (int i = 0; i < 30; i += 3) k->StopRoutine(handles[static_cast<size_t>(i)]);
        h.Step(2);  // those of one and two frames are done
        for (int i = 0; i < 30; ++i) {
            // Routine 2 needs three frames and still runs at this point, routine 5 needed two and
            // is done, and routine 6 was stopped.
            const bool stopped = i % 3 == 0, done = 1 + i % 4 <= 2;
            EXPECT_EQ(handles[static_cast<size_t>(i)].Running(), !stopped && !done) << "round " << round << ", routine " << i;
        }
        // Five frames in total exceed the longest hold of four, so nothing may be left running.
        h.Step(3);
        std::vector<int> expected;
        for (int i = 0; i < 30; ++i)
            if (i % 3 != 0) expected.push_back(round * 100 + i);
        // Reports arrive in order of finishing, short holds first, so they are sorted before being
        // compared with the ascending ids.
        std::sort(k->reports.begin(), k->reports.end());
        EXPECT_EQ(k->reports, expected) << "round " << round;
        EXPECT_EQ(h.world().routineCount(), 0u);
    }
}
