// The headless harness itself: its folders, clocks and lookups.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/operations.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "harness/allocation_count.hpp"
#include "harness/harness.hpp"

namespace {
namespace fs = std::filesystem;

// The harness lives in an inner block so that its destructor runs before the last check. The path
// is copied into a variable declared outside the block, because by then it can no longer be asked
// of the harness.
TEST(Harness, GivesEachTestAFreshDataFolderAndTheSourceAssets) {
    fs::path dir;
    {
        test::Harness h;
        dir = h.dataDir();
        EXPECT_EQ(engine::platform::DataDir(), dir);
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_TRUE(fs::is_empty(dir));
        EXPECT_EQ(engine::platform::AssetsDir(), fs::path(AURAFALL_SOURCE_DIR) / "assets");
        ASSERT_TRUE(engine::platform::WriteFileAtomic(engine::platform::DataDir() / "a.txt", "hello"));
        EXPECT_EQ(h.ReadDataFile("a.txt"), "hello");
    }
    EXPECT_FALSE(fs::exists(dir)) << "removed afterwards";
}

// Both harnesses are seeded with 7, so the first value drawn under each must be equal. The first
// one ends with its block before the second is built, and nothing in this setup draws a number,
// which would shift the sequence before the comparison.
TEST(Harness, RunsSetupAndSeedsTheRandomSource) {
    float first = 0;
    {
        test::Harness h({.seed = 7});
        first = engine::Random::Value();
    }
    bool setupRan = false;
    test::Harness h({.seed = 7, .setup = [&](engine::World& w) {
                         setupRan = true;
                         w.SetBuildList({{"00_Start", [](engine::World& wd) { wd.CreateObject("Title")->SetTag("Menu"); }}});
                     }});
    EXPECT_EQ(engine::Random::Value(), first);
    EXPECT_TRUE(setupRan);
    h.LoadScene(0);
    ASSERT_NE(h.Find("Title"), nullptr);
    EXPECT_EQ(h.FindWithTag("Menu"), h.Find("Title"));
    // Find skips inactive objects unless told otherwise, so the same object disappears from the
    // plain lookup while the lookup with includeInactive still returns it.
    h.Find("Title")->SetActive(false);
    EXPECT_EQ(h.Find("Title"), nullptr);
    EXPECT_NE(h.Find("Title", /*includeInactive=*/true), nullptr);
}

TEST(Harness, StepsAdvanceFramesAndTheWallClockTogether) {
    test::Harness h;
    h.Step(3, 0.5f);
    EXPECT_EQ(h.world().frame(), 3u);
    EXPECT_DOUBLE_EQ(h.wallClock(), 1.5);
    // One second in steps of 0.25 makes four frames: 3 + 4 = 7, and the time goes from 3 * 0.5 =
    // 1.5 to 2.5.
    h.StepSeconds(1.f, 0.25f);
    EXPECT_EQ(h.world().frame(), 7u);
    EXPECT_DOUBLE_EQ(h.world().clock().unscaledTime, 2.5);
    // Moves the wall clock alone, from 2.5 to 12.5, without running a frame.
    h.AdvanceWallClock(10);
    EXPECT_DOUBLE_EQ(h.world().clock().wallClock(), 12.5);
    EXPECT_EQ(h.world().frame(), 7u);
}

}  // namespace

namespace {

// Records what one Update sees of the input. Keys are polled first, then the pointer events are
// walked in their queued order, then focus loss is asked for, so the order of the entries comes
// partly from this method and not only from the order of injection. A pointer phase other than
// Down is written as a release.
struct KeyWatcher : engine::ComponentT<KeyWatcher> {
    std::vector<std::string> seen;
    void Update() override {
        if (engine::Input::GetKeyDown(engine::Key::Escape)) seen.push_back("down");
        if (engine::Input::GetKeyUp(engine::Key::Escape)) seen.push_back("up");
        auto* in = engine::Input::Get();
        for (const engine::PointerEvent& e : in->PointerEvents())
            seen.push_back(e.phase == engine::PointerPhase::Down ? "press" : "release");
        if (in->FocusLostThisFrame()) seen.push_back("focus lost");
    }
};

TEST(Harness, InjectsKeysPointersAndFocusLossThroughTheInputModule) {
    test::Harness h;
    auto* watcher = h.world().CreateObject("W")->AddComponent<KeyWatcher>();
    h.Step();
    // The tap, the click and the focus loss are all injected before a single step, so one frame
    // has to report both edges of the key and both pointer events. The frame stepped before them
    // must add nothing to the list.
    h.TapKey(engine::Key::Escape);
    h.Click({100, 50});
    h.FocusLost();
    h.Step();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down", "up", "press", "release", "focus lost"}));
    EXPECT_EQ(engine::Input::Get()->MousePosition(), (engine::Vec2{100, 50}));
}

}  // namespace

namespace {

// Creates an object before throwing, so that a test can tell a half-built scene from one that was
// thrown away.
void BrokenBuild(engine::World& w) {
    w.CreateObject("Half");
    throw engine::ContentError("object 'Gate' has no operation named 'OpenGat'");
}

// In tests a scene that fails to build fails the test; the program logs it and runs the half-built scene.
TEST(Harness, AContentErrorWhileBuildingASceneFailsTheTest) {
    // The macro passes only if the block produces exactly one non-fatal failure whose message
    // contains the given text. The harness is built and destroyed inside the block, so a failure
    // reported at its teardown would count as well.
    EXPECT_NONFATAL_FAILURE(
        {
            engine::log::Capture quiet;
            test::Harness h({.setup = [](engine::World& w) { w.SetBuildList({{"Broken", BrokenBuild}}); }});
            h.LoadScene(0);
        },
        "OpenGat");

    test::Harness h({.setup = [](engine::World& w) { w.SetBuildList({{"Broken", BrokenBuild}}); },
                     .failOnContentError = false});
    engine::log::Capture log;
    h.LoadScene(0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "'Broken' failed to build"));
    EXPECT_NE(h.Find("Half"), nullptr) << "the half-built scene runs on";
}

// The counters behind the zero-allocation tests see what they claim to, or those tests pass for nothing.
void* volatile keptAllocation = nullptr;  // so neither allocation below is left out by the optimiser

// The order of the readings matters: each difference must span one allocation only. The count
// after malloc is taken before free and before any further check, so that nothing else can slip in
// between.
TEST(Harness, TheAllocationCountersSeeAnAllocation) {
    const long long news = test::AllocationCount(), mallocs = test::CAllocationCount();
    auto made = std::make_unique<int[]>(64);
    keptAllocation = made.get();
    EXPECT_EQ(test::AllocationCount() - news, 1);
    const long long afterNew = test::CAllocationCount();
    void* raw = std::malloc(48);
    keptAllocation = raw;
    const long long afterMalloc = test::CAllocationCount();
    std::free(raw);
    // Under a sanitizer the C counter stays at zero, while the operator new counter checked above
    // must work in both kinds of build.
    if (test::UnderSanitizer()) {
        EXPECT_EQ(afterMalloc, 0) << "the sanitizer's C allocator is left alone";
    } else {
        EXPECT_EQ(afterNew - mallocs, 1) << "operator new ends in malloc";
        EXPECT_EQ(afterMalloc - afterNew, 1);
    }
}

}  // namespace
