// Feedback timelines: effects reach their targets, events run in order, unscaled play survives a stop
// of game time, and playing again restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/render/camera.hpp"
#include "harness/harness.hpp"

namespace {
using namespace engine;

constexpr float kDt = 0.0625f;

struct Gate : ComponentT<Gate> {
    std::vector<std::string> calls;
    void PauseGame() {
        calls.push_back("pause");
        Time::SetTimeScale(0.f);
    }
    void LoadScene01() { calls.push_back("load"); }
    static void DeclareOperations(engine::Operations<Gate>& ops) {
        ops.Add<&Gate::PauseGame>("PauseGame");
        ops.Add<&Gate::LoadScene01>("LoadScene01");
    }
};

class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = h.world().CreateObject("TheGate");
        gate = go->AddComponent<Gate>();
        fb = go->AddComponent<FeedbackPlayer>();
        fb->targets = {&camera, &bloom, &flash};
        fb->AddCameraZoom(0.f, 2.f, 0.5f)
            .AddShake(0.f, 0.5f, 0.25f)
            .AddFlash(0.25f, Color::White(), 0.25f)
            .AddBloom(0.25f, 8.f, 0.25f)
            .AddEvent(0.5f, "PauseGame")
            .AddEvent(0.75f, "LoadScene01");
    }
    void TearDown() override { Time::SetTimeScale(1.f); }
    test::Harness h;
    Gate* gate = nullptr;
    FeedbackPlayer* fb = nullptr;
    Camera camera;
    float bloom = 0.f;
    Color flash = Color::Clear();
};

TEST_F(FeedbackTest, UnscaledTimelineFinishesAfterItStopsTime) {
    for (bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        Time::SetTimeScale(1.f);
        gate->calls.clear();
        camera.orthographicSize = 5.f;
        fb->unscaled = unscaled;
        fb->PlayFeedbacks();
        h.Step(4, kDt);  // 0.25
        EXPECT_FLOAT_EQ(camera.orthographicSize, 3.5f);  // half-way from the size it had when it began
        EXPECT_FLOAT_EQ(camera.shakeOffset.x, 0.f);      // the shake is over
        h.Step(20, kDt);
        EXPECT_FLOAT_EQ(camera.orthographicSize, 2.f);
        EXPECT_FLOAT_EQ(bloom, 8.f);
        EXPECT_FLOAT_EQ(flash.a, 0.f);
        if (unscaled) {
            EXPECT_EQ(gate->calls, (std::vector<std::string>{"pause", "load"}));
            EXPECT_FALSE(fb->IsPlaying());
        } else {
            EXPECT_EQ(gate->calls, (std::vector<std::string>{"pause"}));  // game time stands, and so does it
            EXPECT_TRUE(fb->IsPlaying());
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    }
}

TEST_F(FeedbackTest, PlayingAgainRestartsFromTheCurrentValues) {
    fb->unscaled = true;
    fb->PlayFeedbacks();
    h.Step(6, kDt);  // 0.375: flash and bloom part-way
    EXPECT_GT(flash.a, 0.f);
    EXPECT_LT(flash.a, 1.f);
    EXPECT_GT(bloom, 0.f);
    camera.orthographicSize = 4.f;
    fb->PlayFeedbacks();
    EXPECT_FLOAT_EQ(fb->elapsed(), 0.f);
    h.Step(4, kDt);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3.f);  // from 4, where the camera was at the restart
    h.Step(20, kDt);
    EXPECT_EQ(gate->calls, (std::vector<std::string>{"pause", "load"}));  // once each: the first pass never got there
}

TEST_F(FeedbackTest, ShakeWobblesWhileItLasts) {
    fb->PlayFeedbacks();
    h.Step(1, kDt);
    EXPECT_GT(camera.shakeOffset.Length(), 0.f);
    EXPECT_LE(camera.shakeOffset.Length(), 0.5f * 1.42f);
    fb->StopFeedbacks();
    EXPECT_EQ(camera.shakeOffset, Vec2{});
}

TEST_F(FeedbackTest, UnknownEventFailsWhenAuthored) {
    EXPECT_THROW(fb->AddEvent(0.f, "OpenTheDoor"), ContentError);
}

// Without a render system (a headless run) the camera, bloom and flash are missing: each player says so
// once, however often it plays, and its events still run every time. A player that needs none of them
// says nothing.
TEST(FeedbackWithoutScreen, WarnsOncePerPlayerAndKeepsPlayingItsEvents) {
    test::Harness h;
    auto make = [&](const char* name, bool withEffects) {
        GameObject* go = h.world().CreateObject(name);
        auto* g = go->AddComponent<Gate>();
        auto* f = go->AddComponent<FeedbackPlayer>();
        if (withEffects) f->AddShake(0.f, 0.3f, 0.1f).AddFlash(0.f, Color::White(), 0.1f);
        f->AddEvent(0.f, "LoadScene01");
        return std::pair{g, f};
    };
    auto [hitGate, hit] = make("HitFeedback", true);
    auto [otherGate, other] = make("OtherFeedback", true);
    auto [eventGate, eventsOnly] = make("EventsOnly", false);

    log::Capture log;
    for (int i = 0; i < 5; ++i) {
        hit->PlayFeedbacks();
        eventsOnly->PlayFeedbacks();
        h.Step(1, kDt);
    }
    other->PlayFeedbacks();
    EXPECT_EQ(log.Count(LogLevel::Warning, "HitFeedback"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "OtherFeedback"), 1) << "each player reports for itself";
    EXPECT_TRUE(log.Has(LogLevel::Warning, "camera, flash"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "EventsOnly"), 0);
    EXPECT_EQ(hitGate->calls.size(), 5u);
    EXPECT_EQ(eventGate->calls.size(), 5u);
    EXPECT_EQ(otherGate->calls.size(), 1u);
}

}  // namespace
