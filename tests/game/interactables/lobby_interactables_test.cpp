// The bench and the gate in the real lobby: the bench's reach, F on release and the on-screen F, and
// the gate opened by a player attack whose entrance zooms, stops time and loads the stage; the walls
// that keep the character in the fixed view.
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/interactables/craft_bench.hpp"
#include "game/interactables/the_gate.hpp"
#include "game/player/input/mobile_button_manager.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "lobby_fixture.hpp"

namespace lobby_test {
namespace {

// Moves the character about the lobby and checks how the bench, the gate and the shop panel answer
// to reach, keys, clicks and attacks. The constructor opens the lobby, so a test body starts with
// its first frames already run. PlacePlayer steps three frames after each move, which lets the
// physics report contacts before they are checked. The time scale, the camera and the bloom are
// shared state: the shop and the gate's entrance change them, and the tests read them back.
class Interactables : public Lobby {
protected:
    Interactables() { Open(); }
    // Looked up by name on each call, so no pointer is kept across a scene load.
    game::CraftBench& bench() { return *h->Find("CraftBench")->GetComponent<game::CraftBench>(); }
    game::TheGate& gate() { return *h->Find("TheGate")->GetComponent<game::TheGate>(); }
    // The second argument lets the search find the panel while it is inactive, as it is until the
    // shop opens.
    engine::GameObject& shopPanel() { return *h->Find("PowerUpPanel", true); }
    engine::Vec3 AtBench() { return h->Find("CraftBench")->transform().position() + engine::Vec3{1.f, -0.4f, 0}; }
    engine::Vec3 AtGate() { return h->Find("TheGate")->transform().position() + engine::Vec3{0, 0.4f, 0}; }
    engine::Vec3 AwayFromEverything() { return {2.5f, -3.f, 0}; }
    // A fatal failure in here ends only this helper, not the test that called it.
    void PressF() { engine::GameObject* f = h->Find("InteractF"); ASSERT_NE(f, nullptr); ClickOn("InteractF"); }
    // A player attack's hitbox, made by hand: a small trigger tagged as the attacks are.
    engine::GameObject* Attack(engine::Vec3 at) {
        // The hit is felt only once frames run, so callers step after making one. Nothing here
        // removes the object again.
        engine::GameObject* hit = h->world().CreateObject("TestSlash");
        hit->SetTag("AttackFromPlayer");
        hit->transform().SetPosition(at);
        auto* c = hit->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.4f);
        c->SetIsTrigger(true);
        return hit;
    }
};

TEST_F(Interactables, TheBenchShowsItsReachAndLeavingDoesNotCloseTheShop) {
    engine::SpriteRenderer* look = h->Find("CraftBench")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(look->sprite, bench().normalSprite);
    EXPECT_FALSE(bench().interactHint->activeSelf());
    EXPECT_FALSE(bench().windowsHint->activeSelf());
    EXPECT_TRUE(bench().mobileHint->activeSelf());
    PlacePlayer(AtBench());
    EXPECT_TRUE(bench().canOpenPowerUpPanel);
    EXPECT_EQ(look->sprite, bench().outlinedSprite);
    EXPECT_TRUE(bench().interactHint->activeSelf());
    bench().Interact();
    // Opening the shop stopped time. It has to run again before the character walks off, so that
    // the exit from the bench's reach is seen under moving time.
    engine::Time::SetTimeScale(1);  // as when another lobby panel was closed over it
    PlacePlayer(AwayFromEverything());
    EXPECT_FALSE(bench().canOpenPowerUpPanel);
    EXPECT_EQ(look->sprite, bench().normalSprite);
    EXPECT_FALSE(bench().interactHint->activeSelf());
    EXPECT_TRUE(shopPanel().activeSelf()) << "walking away leaves the shop open";
}

TEST_F(Interactables, FOpensOnReleaseOnlyNearTheBenchAndAgainWhileOpen) {
    // Out of reach, a full press and release must do nothing; the same key opens the shop once the
    // character stands at the bench.
    h->KeyDown(engine::Key::F);
    h->KeyUp(engine::Key::F);
    h->Step();
    EXPECT_FALSE(shopPanel().activeSelf()) << "out of reach";
    PlacePlayer(AtBench());
    h->KeyDown(engine::Key::F);
    h->Step(5);
    EXPECT_FALSE(shopPanel().activeSelf()) << "held, not released";
    h->KeyUp(engine::Key::F);
    h->Step();
    EXPECT_TRUE(shopPanel().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(Plays("openPanelSound"), 1);
    h->Step(10);
    h->TapKey(engine::Key::F);
    EXPECT_EQ(Plays("openPanelSound"), 2) << "the key replays the sound on an open shop";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h->Step(10);
    // With the shop open the two inputs part ways: the key raised the count of sounds from 1 to 2,
    // the button must leave it at 2.
    game::MobileButtonManager::instance->TriggerInteractF();
    EXPECT_EQ(Plays("openPanelSound"), 2) << "the on-screen button does nothing while the shop is shown";
}

TEST_F(Interactables, TheOnScreenFButtonOpensTheShopNearTheBench) {
    // The same click is made out of reach first, so that only the distance differs between the two
    // results.
    PressF();
    EXPECT_FALSE(shopPanel().activeSelf());
    PlacePlayer(AtBench());
    PressF();
    EXPECT_TRUE(shopPanel().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

// A bench without its shop stopped time with nothing on screen to close, and the lobby froze.
TEST_F(Interactables, ABenchWithoutItsShopLeavesTimeRunningAndWarnsOnce) {
    bench().powerUpPanel = nullptr;
    PlacePlayer(AtBench());
    engine::log::Capture log;
    for (int i = 0; i < 3; ++i) {
        h->TapKey(engine::Key::F);
        h->Step(10);
        PressF();
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no shop panel"), 1);
}

TEST_F(Interactables, AnAttackOpensTheGateAfterAFlashAndThePlayerAloneDoesNot) {
    PlacePlayer(AtGate());
    EXPECT_FALSE(gate().isGateOpen);
    EXPECT_FALSE(gate().openGateFeedback->IsPlaying()) << "walking into the closed gate does nothing";
    // The character leaves before the attack, so the last check of this test speaks of the attack
    // alone and not of a player standing in the doorway.
    PlacePlayer(AwayFromEverything());

    Attack(AtGate());
    // Two frames are enough for the hit to colour both doors but not for the flash to end, and the
    // gate opens only after that.
    h->Step(2);
    EXPECT_EQ(gate().leftDoorSR->material, gate().getHitMaterial);
    EXPECT_EQ(gate().rightDoorSR->material, gate().getHitMaterial);
    EXPECT_FALSE(gate().isGateOpen);
    Attack(AtGate() + engine::Vec3{0.3f, 0, 0});  // a second hit within the flash starts a second one
    h->StepSeconds(0.2f);
    EXPECT_TRUE(gate().isGateOpen);
    EXPECT_TRUE(gate().GetGateAnim()->IsInState("OpenGate"));
    EXPECT_EQ(gate().leftDoorSR->material, gate().defaultMaterial);
    // The further 0.2 s covers the second, overlapping flash. The doors must end on the default
    // material, not keep the hit material the second flash may have found on them.
    h->StepSeconds(0.2f);
    EXPECT_EQ(gate().rightDoorSR->material, gate().defaultMaterial);
    EXPECT_FALSE(gate().openGateFeedback->IsPlaying()) << "an attack on the open gate does not enter";
}

TEST_F(Interactables, WalkingIntoTheOpenGateZoomsStopsTimeAndLoadsTheStage) {
    Attack(AtGate());
    // Waits out the flash, because the gate must be open before the character walks in: a closed
    // one ignores the player.
    h->StepSeconds(0.3f);
    ASSERT_TRUE(gate().isGateOpen);
    engine::log::Capture logs(false);
    PlacePlayer(AtGate());
    EXPECT_TRUE(gate().openGateFeedback->IsPlaying());
    EXPECT_TRUE(gate().GetGateAnim()->IsInState("AfterGateOpen"));
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    ASSERT_NE(rs, nullptr);
    // The sequence runs on unscaled time, so its own stop of time cannot freeze it.
    h->StepSeconds(1.1f);
    // After 1.1 s the zoom, the camera's height and the bloom have reached their ends while time
    // stands still; the load comes in the next 0.4 s.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(rs->camera().orthographicSize, 2.f);
    EXPECT_FLOAT_EQ(rs->camera().position.y, 1.81f);
    EXPECT_FLOAT_EQ(rs->bloomIntensity, 8.f);
    h->StepSeconds(0.4f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the load resumes time";
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    h->StepSeconds(4.f, 0.1f);  // the loading screen's holds run on the wall clock
    EXPECT_TRUE(logs.Has(engine::LogLevel::Info, "Scene \"Stage01\" loaded"));
    EXPECT_FALSE(gm().isStartScene);
    // The entrance left the bloom at 8 and the camera size at 2, and neither may carry over into
    // the stage.
    EXPECT_EQ(rs->bloomIntensity, 0.f) << "the stage starts as bright as when entered directly";
    EXPECT_FLOAT_EQ(rs->camera().orthographicSize, 5.625f);
}

TEST_F(Interactables, TheGatesOperationsWorkWithoutCameraOrBloom) {
    // Without a camera and with the volume off, OnFeedbackComplete must leave both the view and
    // the bloom untouched instead of failing.
    gate().targetCamera = nullptr;
    gate().volume = false;
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    float size = rs->camera().orthographicSize;
    gate().OnFeedbackComplete();
    EXPECT_EQ(rs->camera().orthographicSize, size);
    EXPECT_EQ(rs->bloomIntensity, 0.f);
    gate().PauseGame();
    // The second call shows that pausing is no toggle: time stays at 0 until LoadScene01 sets it
    // back to 1.
    gate().PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    gate().LoadScene01();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // No frame runs between the two calls, so the first load is still under way.
    gate().LoadScene01();  // a second request while loading is refused by the run manager
    EXPECT_TRUE(gm().IsLoadingScene());
}

TEST_F(Interactables, TheWallsKeepTheCharacterInView) {
    auto* stick = h->Find("MovementJoystick")->GetComponent<game::VirtualMovementJoystick>();
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    // Four straight pushes, then two diagonal ones into the upper corners.
    for (engine::Vec2 push : {engine::Vec2{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0.7f, 0.7f}, {-0.7f, 0.7f}}) {
        SCOPED_TRACE(testing::Message() << push.x << "," << push.y);
        PlacePlayer(AwayFromEverything());
        for (int i = 0; i < 240; ++i) {  // eight seconds of walking straight at a wall
            // Written again before each frame, so the push does not depend on the joystick keeping
            // the value.
            stick->inputVector = push;
            h->Step(1, 1.f / 30.f);
        }
        // Released so that the next direction starts without a leftover push during PlacePlayer's
        // frames.
        stick->inputVector = {};
        engine::Vec3 feet = player().transform().position();
        engine::Vec2 screen = rs->camera().WorldToScreen(feet);
        // Screen y grows downwards, so the lower edge is checked at the feet and the upper edge at
        // a point 1.5 units above them.
        engine::Vec2 head = rs->camera().WorldToScreen(feet + engine::Vec3{0, 1.5f, 0});
        EXPECT_GT(screen.x, 0.f);
        EXPECT_LT(screen.x, rs->camera().viewport.x);
        EXPECT_LT(screen.y, rs->camera().viewport.y);
        EXPECT_GT(head.y, 0.f);
    }
}

}  // namespace
TEST_F(Interactables, ACharacterInTheGatesDoorwayStaysInFrontOfTheGate) {
    auto* rs = engine::RenderSystem::Get();
    ASSERT_NE(rs, nullptr);
    engine::SpriteRenderer* look = player().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    const engine::Vec3 gateAt = h->Find("TheGate")->transform().position();
    // The gate opened by an attack, its leaves swung aside, as a player finds it before walking in.
    engine::GameObject* slash = Attack(AtGate());
    h->StepSeconds(1.f);
    h->world().Destroy(slash);
    ASSERT_TRUE(gate().isGateOpen);
    // From the front step to the back of the doorway; the entrance then starts, and the character
    // must stay in sight as it does.
    for (float depth : {0.3f, 0.9f, 1.5f}) {
        PlacePlayer(gateAt + engine::Vec3{0, depth, 0});
        const engine::Vec3 at = look->transform().position();
        const engine::Vec2 a = rs->camera().WorldToScreen({at.x - 0.6f, at.y + 1.6f, 0});
        const engine::Vec2 b = rs->camera().WorldToScreen({at.x + 0.6f, at.y, 0});
        auto shot = [&] {
            std::vector<engine::Color> px;
            for (int y = int(a.y); y < int(b.y); ++y)
                for (int x = int(a.x); x < int(b.x); ++x) px.push_back(rs->ReadPixel(x, y));
            return px;
        };
        h->Step();
        const auto with = shot();
        look->SetEnabled(false);
        h->Step();
        const auto without = shot();
        look->SetEnabled(true);
        int shown = 0;
        for (size_t i = 0; i < with.size(); ++i)
            if (std::fabs(with[i].r - without[i].r) + std::fabs(with[i].g - without[i].g) +
                    std::fabs(with[i].b - without[i].b) > 0.1f)
                ++shown;
        EXPECT_GT(shown, int(with.size()) / 8) << "the character is drawn, " << depth << " units into the doorway";
    }
}

}  // namespace lobby_test
