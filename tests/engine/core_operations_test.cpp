// Named operations, delayed calls, events, the log capture and the random source.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/binding.hpp"
#include "engine/core/event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "harness/harness.hpp"
#include "harness/scoped_env.hpp"

namespace {
using engine::ComponentT;
using engine::GameObject;

// Each operation writes its name and argument to one list, so a test can check which ran, in what
// order and with what value. DeclareOperations ties the text names to the methods; lookup by name
// goes through these entries.
struct Panel : ComponentT<Panel> {
    std::vector<std::string> calls;
    void HandleLevelUpEvent() { calls.push_back("HandleLevelUpEvent"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    static void DeclareOperations(engine::Operations<Panel>& ops) {
        ops.Add<&Panel::HandleLevelUpEvent>("HandleLevelUpEvent");
        ops.Add<&Panel::SetCount>("SetCount");
        ops.Add<&Panel::Say>("Say");
    }
};
// Declares only its own operation. Those of Panel are still found on it, because Panel is named as
// the base in ComponentT; the tests bind SetCount on a BigPanel to prove it.
struct BigPanel : ComponentT<BigPanel, Panel> {
    void Close() { calls.push_back("Close"); }
    static void DeclareOperations(engine::Operations<BigPanel>& ops) { ops.Add<&BigPanel::Close>("Close"); }
};

class OperationsTest : public ::testing::Test {
protected:
    test::Harness h;
    // Refers into the harness, so it must stay declared after it: members are initialised in the
    // order of declaration.
    engine::World& w = h.world();
};

TEST_F(OperationsTest, BindingByNameFindsTheOperationOrFailsWhenContentIsBuilt) {
    GameObject* go = w.CreateObject("Panel");
    auto* panel = go->AddComponent<BigPanel>();
    auto close = engine::OperationBinding::Bind(go, "Close");
    // The argument is stored when the binding is made, and Call later passes it on without being
    // given one.
    auto inherited = engine::OperationBinding::Bind(go, "SetCount", {3});
    auto say = engine::OperationBinding::Bind(go, "Say", {std::string("hi")});
    EXPECT_TRUE(close.Call());
    EXPECT_TRUE(inherited.Call());
    EXPECT_TRUE(say.Call());
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Close", "SetCount 3", "Say hi"}));

    // A misspelt name or a null object throws at Bind, before anything is called, so wrong content
    // shows up while it is being built.
    EXPECT_THROW(engine::OperationBinding::Bind(go, "Clsoe"), engine::ContentError);
    EXPECT_THROW(engine::OperationBinding::Bind(nullptr, "Close"), engine::ContentError);

    w.Destroy(panel);
    // No frame is stepped after Destroy, so the binding has to notice at once that its target is
    // gone.
    EXPECT_FALSE(close.Call()) << "a binding to a destroyed target does nothing";
}

TEST_F(OperationsTest, DelayedCallByNameRunsOnGameTime) {
    auto* panel = w.CreateObject("Panel")->AddComponent<Panel>();
    panel->Invoke("HandleLevelUpEvent", 0.1f);
    EXPECT_TRUE(panel->IsInvoking("HandleLevelUpEvent"));

    // With a time scale of 0 a full second of frames adds no game time, so a call due after 0.1 s
    // stays pending.
    w.clock().timeScale = 0.f;
    h.StepSeconds(1.f);
    EXPECT_TRUE(panel->calls.empty()) << "game time stands still";

    w.clock().timeScale = 1.f;
    // Two frames of 0.05 s add up to the delay of 0.1 s. The call must stay quiet after the first
    // and run within the second, when its time is reached rather than passed.
    h.Step(1, 0.05f);
    EXPECT_TRUE(panel->calls.empty());
    h.Step(1, 0.05f);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"HandleLevelUpEvent"}));
    EXPECT_FALSE(panel->IsInvoking("HandleLevelUpEvent"));

    panel->Invoke("HandleLevelUpEvent", 0.1f);
    panel->CancelInvoke("HandleLevelUpEvent");
    h.StepSeconds(0.5f);
    EXPECT_EQ(panel->calls.size(), 1u);

    // Switching the object off ends its delayed calls; switching it on again before they are due does not
    // bring them back.
    panel->Invoke("HandleLevelUpEvent", 0.1f);
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(panel->IsInvoking("HandleLevelUpEvent"));
    panel->gameObject()->SetActive(true);
    h.StepSeconds(0.5f);
    EXPECT_EQ(panel->calls.size(), 1u);

    engine::log::Capture logs;
    // Unlike Bind, Invoke answers an unknown name with a logged error instead of an exception, and
    // leaves nothing pending.
    panel->Invoke("NoSuchOperation", 0.f);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Error, "NoSuchOperation"));
    EXPECT_FALSE(panel->IsInvoking("NoSuchOperation"));
}

// Handler b changes the list while it is being walked. In the first raise the new handler is not
// called yet; in the second, a is gone and the new one comes last, after c.
TEST(Event, TokensRemoveExactlyTheirHandlerAndRaiseWalksASnapshot) {
    engine::Event<int> ev;
    std::vector<std::string> heard;
    engine::EventToken late = 0;
    engine::EventToken a = ev.Subscribe([&](int v) { heard.push_back("a" + std::to_string(v)); });
    engine::EventToken b = ev.Subscribe([&](int v) {
        heard.push_back("b" + std::to_string(v));
        ev.Unsubscribe(a);  // takes effect from the next raise
        // A token of 0 doubles as the mark for not yet subscribed, so the second raise does not
        // add another handler.
        if (!late) late = ev.Subscribe([&](int x) { heard.push_back("late" + std::to_string(x)); });
    });
    engine::EventToken c = ev.Subscribe([&](int v) { heard.push_back("c" + std::to_string(v)); });
    ev.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1"}));
    heard.clear();
    ev.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"b2", "c2", "late2"}));
    ev.Unsubscribe(c);
    // Removing a token twice, or removing 0, has no effect: b and the late handler remain, which
    // makes two.
    ev.Unsubscribe(c);
    ev.Unsubscribe(0);
    EXPECT_EQ(ev.HandlerCount(), 2u);
    EXPECT_NE(a, b);
    {
        engine::Subscription<int> sub(ev, [](int) {});
        EXPECT_EQ(ev.HandlerCount(), 3u);
    }
    EXPECT_EQ(ev.HandlerCount(), 2u) << "a subscription unhooks itself";
}

TEST(Log, CaptureRecordsLevelsAndNests) {
    engine::log::Capture outer;
    engine::log::Info("starting");
    {
        engine::log::Capture inner;
        engine::log::Warning("low memory");
        engine::log::Error("save failed: disk full");
        EXPECT_EQ(inner.Entries().size(), 2u);
        EXPECT_TRUE(inner.Has(engine::LogLevel::Error, "disk full"));
        EXPECT_FALSE(inner.Has(engine::LogLevel::Warning, "disk full"));
    }
    // Logged after the inner capture has ended, so it goes to the outer one again. The outer
    // capture then holds one error, not two.
    engine::log::Error("after");
    EXPECT_EQ(outer.Count(engine::LogLevel::Info), 1);
    EXPECT_EQ(outer.Count(engine::LogLevel::Error), 1) << "the inner capture took its own entries";
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    engine::Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) first.push_back(engine::Random::Range(-2.f, 3.f));
    // Seeding again with the same number must restart the sequence, so each of the 100 draws is
    // compared exactly, without a tolerance.
    engine::Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::Range(-2.f, 3.f), first[static_cast<size_t>(i)]);

    std::set<int> seen;
    // The seed is fixed, so these 500 draws are the same in each run, and the check that all four
    // values turn up cannot fail by chance. Value may return 1 itself, while the integer Range
    // never returns its maximum.
    for (int i = 0; i < 500; ++i) {
        int v = engine::Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "the maximum is excluded";
        seen.insert(v);
        float f = engine::Random::Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(engine::Random::Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

// Takes eight raw outputs of the shared generator and so moves it on. To compare two launches,
// call it straight after seeding, before anything else draws.
std::vector<uint64_t> Draws() {
    std::vector<uint64_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(engine::Random::Generator()());
    return out;
}

TEST(Random, EachLaunchDrawsItsOwnSequenceAndALoggedSeedReplaysOne) {
    // Clears the variable first, since a seed set in the environment of the test run would give
    // both launches the same sequence.
    test::ScopedEnv unset("AURAFALL_SEED", nullptr);
    engine::log::Capture logs;
    const uint64_t a = engine::Random::SeedForLaunch();
    const std::vector<uint64_t> first = Draws();
    const uint64_t b = engine::Random::SeedForLaunch();
    EXPECT_NE(a, b);
    EXPECT_NE(Draws(), first) << "two launches drew the same sequence";
    EXPECT_TRUE(logs.Has(engine::LogLevel::Info, "Random seed " + std::to_string(a)));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);

    // The decimal text of the seed, as it appears in the log, is enough to get the sequence back.
    // Two launches are replayed to show that the first does not use the setting up.
    const std::string logged = std::to_string(a);
    test::ScopedEnv replay("AURAFALL_SEED", logged.c_str());
    for (int launch = 0; launch < 2; ++launch) {
        EXPECT_EQ(engine::Random::SeedForLaunch(), a);
        EXPECT_EQ(Draws(), first) << "replaying the logged seed, launch " << launch;
    }
}

TEST(Random, OnlyAWholeNumberReplaysASeed) {
    struct Case {
        const char* text;
        std::optional<uint64_t> seed;
    };
    // The largest accepted number is 2^64 - 1, and one more overflows and is refused rather than
    // wrapped round. Signs, spaces, fractions and trailing letters are refused too, while leading
    // zeros are allowed, so "007" gives 7. Zero is a valid seed, which is why a refusal is an
    // empty optional and not 0.
    for (const Case& c : {Case{"12", 12u}, Case{"0", 0u}, Case{"18446744073709551615", UINT64_MAX},
                          Case{"007", 7u}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
                          Case{"12x", std::nullopt}, Case{" 12", std::nullopt}, Case{"-1", std::nullopt},
                          Case{"+5", std::nullopt}, Case{"1.5", std::nullopt},
                          Case{"18446744073709551616", std::nullopt}}) {
        SCOPED_TRACE(std::string("AURAFALL_SEED=\"") + c.text + "\"");
        EXPECT_EQ(engine::Random::ParseSeed(c.text), c.seed);
        test::ScopedEnv env("AURAFALL_SEED", c.text);
        engine::log::Capture logs;
        const uint64_t first = engine::Random::SeedForLaunch();
        const uint64_t second = engine::Random::SeedForLaunch();
        if (c.seed) {
            EXPECT_EQ(first, *c.seed);
            EXPECT_EQ(second, *c.seed);
            EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
        } else {
            EXPECT_NE(first, second) << "a bad value plays a random seed";
            // Each launch warns for itself, so two launches leave two warnings.
            EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 2);
            EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "AURAFALL_SEED"));
        }
    }
}

}  // namespace
