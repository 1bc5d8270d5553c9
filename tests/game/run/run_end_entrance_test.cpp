// The run-end entrance on the real stage: a character that kited far from the start finds it in view
// when the time is up, clear of the heads-up display and the sticks, and walks into it to clear the run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "content/setup.hpp"
#include "content/ui/run_manager_content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "harness/harness.hpp"

namespace {
using engine::UIRect;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;

bool Overlap(const UIRect& a, const UIRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class RunEndEntrance : public ::testing::Test {
protected:
    RunEndEntrance() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        h->LoadScene(0);
        h->Step();
        // A strong character, so the fight on the way does not end the run before its time.
        game::SharedStats().maxHealth = 1e7f;
        h->LoadScene(1);
        h->Step(2);
    }
    ~RunEndEntrance() override {
        h.reset();
    }
    GameManager& gm() { return *GameManager::instance.Get(); }
    engine::GameObject& character() { return *gm().playerMovementController->gameObject(); }
    Vec3 characterAt() { return character().transform().position(); }

    // Holds the movement stick from its centre toward a direction (window pixels, y down).
    Vec2 stickCentre() {
        UIRect r = h->Find("MovementJoystick")->GetComponent<game::VirtualMovementJoystick>()->backgroundRect->PixelRect();
        return r.min() + r.size() * 0.5f;
    }
    void HoldStick(Vec2 direction) {
        const Vec2 c = stickCentre();
        h->Pointer({engine::kMousePointer, engine::PointerPhase::Down, c});
        h->Step();
        h->Pointer({engine::kMousePointer, engine::PointerPhase::Move, c + direction * 100.f});
        h->Step();
    }
    void ReleaseStick() {
        h->Pointer({engine::kMousePointer, engine::PointerPhase::Up, stickCentre()});
        h->Step();
    }

    // The entrance's sprite on screen, in window pixels (top-left origin, y down).
    UIRect EntranceOnScreen() {
        auto* sr = gm().settleT->GetComponent<engine::SpriteRenderer>();
        const engine::Sprite& s = *sr->sprite;
        const float w = s.rect.w / s.pixelsPerUnit, hgt = s.rect.h / s.pixelsPerUnit;
        const Vec3 at = gm().settleT->transform().position();
        const engine::Camera& cam = engine::RenderSystem::Get()->camera();
        const Vec2 topLeft = cam.WorldToScreen({at.x - w * s.pivot.x, at.y + hgt * (1 - s.pivot.y), 0});
        const Vec2 bottomRight = cam.WorldToScreen({at.x + w * (1 - s.pivot.x), at.y - hgt * s.pivot.y, 0});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }

    std::unique_ptr<test::Harness> h;
};

TEST_F(RunEndEntrance, ShowsInViewBesideAKitingCharacterAndWalkingInClearsTheRun) {
    // Kite away from the start for a while, then play out the last seconds of the run still moving.
    HoldStick({1, -0.4f});
    h->StepSeconds(6.f);
    gm().passedTime = 895.f;
    gm().AddOrvel(60);
    while (!gm().settleT->activeSelf() && gm().passedTime < 901.f) h->Step();
    ASSERT_TRUE(gm().settleT->activeSelf()) << "the entrance shows when the time is up";
    ASSERT_FALSE(gm().isPlayerDead);
    ReleaseStick();

    const Vec3 start{0, 0, 0}, at = characterAt(), entrance = gm().settleT->transform().position();
    ASSERT_GT(std::hypot(at.x - start.x, at.y - start.y), 12.f) << "the character kited far from the start";
    EXPECT_LT(std::hypot(entrance.x - at.x, entrance.y - at.y), 4.f) << "a few steps from the character";

    // Wholly on screen, and clear of every heads-up element and touch control.
    const UIRect onScreen = EntranceOnScreen();
    const Vec2 view = engine::RenderSystem::Get()->ScreenSize();
    EXPECT_GE(onScreen.x, 0.f);
    EXPECT_GE(onScreen.y, 0.f);
    EXPECT_LE(onScreen.x + onScreen.width, view.x);
    EXPECT_LE(onScreen.y + onScreen.height, view.y);
    for (const char* canvas : {"HUD", "TouchControls"})
        for (engine::GameObject* element : h->Find(canvas)->transform().children()) {
            if (!element->activeInHierarchy()) continue;
            auto* rt = element->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            EXPECT_FALSE(Overlap(onScreen, rt->PixelRect())) << "the entrance is under " << element->name();
        }

    // Walk into it with the stick: the run settles as cleared and banks what it held.
    const int banked = game::SharedStats().savedOrvel, held = gm().currentHeldOrvel;
    ASSERT_GE(held, 60);
    const Vec3 target = entrance + Vec3{0, 1.5f, 0};  // the entrance's trigger circle
    for (int i = 0; i < 600 && !gm().settlePanel->activeSelf(); ++i) {
        if (i % 30 == 0) {  // steer, as a player corrects the stick
            const Vec3 d = target - characterAt();
            const float len = std::max(1e-3f, std::hypot(d.x, d.y));
            ReleaseStick();
            HoldStick({d.x / len, -d.y / len});
        }
        h->Step();
    }
    ReleaseStick();
    h->StepSeconds(1.5f);
    ASSERT_TRUE(gm().settlePanel->activeSelf()) << "walking into the entrance settles the run";
    EXPECT_TRUE(gm().hasGameEnd);
    EXPECT_EQ(game::SharedStats().savedOrvel, banked + held);
    EXPECT_EQ(h->Find("SettlePanel")->FindChild("Box")->FindChild("Title")->GetComponent<engine::Label>()->text(),
              "Stage Clear");
}

TEST(RunTuning, ReadsTheShippedFileAndKeepsTheBuiltInNumbersForABrokenOne) {
    const content::RunTuning shipped =
        content::LoadRunTuning(std::filesystem::path(AURAFALL_SOURCE_DIR) / "assets" / "run.json");
    EXPECT_EQ(shipped.gameDuration, 900.f);
    const content::RunTuning builtIn;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "aurafall_run_tuning_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* text;
        float duration;
        Vec2 offset;
    };
    const Case cases[] = {
        {"damaged", "{ \"gameDuration\": 9", builtIn.gameDuration, builtIn.entranceOffsetFromCharacter},
        {"a zero length", "{ \"gameDuration\": 0, \"runEndEntrance\": {\"offsetFromCharacter\": [1, 2]} }",
         builtIn.gameDuration, {1, 2}},
        {"a short offset", "{ \"gameDuration\": 30, \"runEndEntrance\": {\"offsetFromCharacter\": [1]} }", 30.f,
         builtIn.entranceOffsetFromCharacter},
    };
    for (const Case& c : cases) {
        const auto path = dir / "run.json";
        std::ofstream(path) << c.text;
        const content::RunTuning t = content::LoadRunTuning(path);
        EXPECT_EQ(t.gameDuration, c.duration) << c.name;
        EXPECT_EQ(t.entranceOffsetFromCharacter.x, c.offset.x) << c.name;
        EXPECT_EQ(t.entranceOffsetFromCharacter.y, c.offset.y) << c.name;
    }
    const content::RunTuning missing = content::LoadRunTuning(dir / "absent.json");
    EXPECT_EQ(missing.gameDuration, builtIn.gameDuration);
    std::filesystem::remove_all(dir);
}

}  // namespace
