// Walking, facing, the dash with its charge, layer and after-images, the death pose, the after-image
// pool, the dash button across a character swap, and the interaction buttons' manager.
#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/after_image_pool.hpp"
#include "game/player/input/mobile_button_manager.hpp"
#include "game/player/input/mobile_input_manager.hpp"
#include "game/player/player_take_damage.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

class Movement : public PlayerLobby {
protected:
    // Layers are looked up by name, so the tests compare with the world's own table and not with
    // fixed numbers.
    int LayerOf(const char* name) { return h->world().NameToLayer(name); }
    // A child named exactly "AfterImage" is left out even if it is active; the rest are the copies
    // now out of the pool. The pool object has to exist, so this cannot be called after a test has
    // destroyed it.
    int ActiveAfterImages() {
        int n = 0;
        for (engine::GameObject* c : h->Find("AfterImagePool")->transform().children())
            if (c->activeSelf() && c->name() != "AfterImage") ++n;
        return n;
    }
    // Drags the movement stick half a radius left and lets go: the character now faces left.
    void FaceLeft() {
        Vec2 c = Centre(moveStick());
        Press(engine::kMousePointer, c);
        Move(engine::kMousePointer, c + Vec2{-0.5f * RadiusPixels(moveStick()), 0});
        Release(engine::kMousePointer, c);
    }
    // The middle of the button in window pixels, for h->Click, which presses by position.
    // dashButton().Click() calls the button directly instead.
    Vec2 DashButtonPixel() {
        engine::UIRect r = dashButton().gameObject()->GetComponent<engine::RectTransform>()->PixelRect();
        return r.min() + r.size() * 0.5f;
    }
};

TEST_F(Movement, TheSpriteFacesTheWayOfTheLastWalkAndWalkingSetsIsMoving) {
    engine::Animator& anim = *player().anim.Get();
    engine::SpriteRenderer& sprite = *player().playerSpriteRenderer.Get();
    Vec2 c = Centre(moveStick());
    Press(engine::kMousePointer, c);
    // Ten pixels are enough, because any deflection walks at full speed.
    Move(engine::kMousePointer, c + Vec2{-10, 0});
    EXPECT_TRUE(sprite.flipX);
    EXPECT_TRUE(anim.GetBool("isMoving"));
    Release(engine::kMousePointer, c);
    EXPECT_TRUE(sprite.flipX) << "a stick at rest keeps the facing";
    EXPECT_FALSE(anim.GetBool("isMoving"));
    // isMoving changes with the release itself, but the animator needs some frames to get from the
    // walk to the idle state.
    h->Step(30);
    EXPECT_EQ(anim.GetCurrentStateName(), "Player_Idle");
    Press(engine::kMousePointer, c);
    Move(engine::kMousePointer, c + Vec2{10, 5});
    EXPECT_FALSE(sprite.flipX);
    h->Step(2);
    EXPECT_EQ(anim.GetCurrentStateName(), "Player_Walk");
}

// The charge, the flag and both layers change with the click. At 0.1 s the dash is under way, at
// 0.5 s it is over and the layers are back, and by 0.8 s the last after-image has faded.
TEST_F(Movement, ADashSpendsOneChargeGoesThreeTimesFasterAndRestoresTheLayer) {
    FaceLeft();
    const int charges = gm().currentDashCount;
    // Without a charge the click would do nothing, and the checks below would fail for a reason
    // unrelated to the dash.
    ASSERT_GT(charges, 0);
    // Taken after FaceLeft, so the short walk used to turn the character is not counted as dash
    // distance.
    const engine::Vec3 before = player().transform().position();
    h->Click(DashButtonPixel());
    EXPECT_TRUE(player().isDashing);
    EXPECT_EQ(gm().currentDashCount, charges - 1);
    EXPECT_EQ(player().gameObject()->layer(), LayerOf("InvinciblePlayer"));
    EXPECT_EQ(player().playerSpriteObject->layer(), LayerOf("InvinciblePlayer"));
    h->StepSeconds(0.1f);
    // At rest facing left: the dash goes left at dashSpeedMultiplier x currentMoveSpeed.
    EXPECT_NEAR(body().velocity().x, -player().dashSpeedMultiplier * player().currentMoveSpeed, 1e-3f);
    EXPECT_NEAR(body().velocity().y, 0.f, 1e-4f);
    EXPECT_GT(ActiveAfterImages(), 0);

    // A press during the dash spends nothing.
    dashButton().Click();
    EXPECT_EQ(gm().currentDashCount, charges - 1);

    h->StepSeconds(0.4f);
    EXPECT_FALSE(player().isDashing);
    EXPECT_EQ(player().gameObject()->layer(), LayerOf("Player"));
    EXPECT_EQ(player().playerSpriteObject->layer(), LayerOf("Player"));
    EXPECT_LT(player().transform().position().x, before.x - 2.f);
    EXPECT_EQ(body().velocity(), (Vec2{0, 0})) << "walking control is back with the stick at rest";
    h->StepSeconds(0.3f);
    EXPECT_EQ(ActiveAfterImages(), 0) << "every after-image faded and went back to the pool";
}

// The dash and the short protection of a skill choice both write the two layers; whichever ends last
// sets "Player", even while the other is still under way.
TEST_F(Movement, TheDashAndTheProtectionEachRestoreThePlayerLayerWhenTheyEnd) {
    struct Case {
        const char* name;
        bool protectFirst;   // protection, then the dash 0.3 s later; else the dash, then protection 0.2 s later
        float checkAt;       // seconds after the first of the two
        bool dashingThen;
    } cases[] = {{"the protection ends during the dash", true, 0.66f, true},
                 {"the dash ends during the protection", false, 0.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->StepSeconds(1.f);  // the previous case's dash and protection are over
        // One charge is enough, as each case dashes once.
        gm().currentDashCount = 1;
        auto* protection = player().gameObject()->GetComponentInChildren<game::PlayerTakeDamage>();
        ASSERT_NE(protection, nullptr);
        // Taken before the first of the two effects starts, because checkAt counts from that
        // moment.
        const float start = engine::Time::time();
        if (c.protectFirst) {
            protection->TriggerPlayerInvincibleProtect();
            h->StepSeconds(0.3f);
            dashButton().Click();
        } else {
            dashButton().Click();
            h->StepSeconds(0.2f);
            protection->TriggerPlayerInvincibleProtect();
        }
        EXPECT_EQ(player().gameObject()->layer(), LayerOf("InvinciblePlayer"));
        // Waits for what is left until checkAt: 0.66 - 0.3 = 0.36 s in the first case and 0.6 -
        // 0.2 = 0.4 s in the second. Both moments lie after the end of the first effect and before
        // the end of the second.
        h->StepSeconds(c.checkAt - (engine::Time::time() - start));
        EXPECT_EQ(player().isDashing, c.dashingThen);
        // The layer is already "Player" although one effect still runs, since neither one looks at
        // the other before writing it.
        EXPECT_EQ(player().gameObject()->layer(), LayerOf("Player"));
        EXPECT_EQ(player().playerSpriteObject->layer(), LayerOf("Player"));
    }
}

// The click has to stop before the layer is written. A layer switched without a dash would have no
// dash end to restore it.
TEST_F(Movement, TheDashButtonDoesNothingWithoutACharge) {
    gm().currentDashCount = 0;
    dashButton().Click();
    EXPECT_FALSE(player().isDashing);
    EXPECT_EQ(player().gameObject()->layer(), LayerOf("Player"));
}

TEST_F(Movement, AfterImagesCopyTheSpriteInTheTrailColourAndFadeOut) {
    FaceLeft();
    // Called directly, without a dash, so a single image is out and the loop below can find it by
    // its active state.
    player().GenerateAfterImage();
    engine::GameObject* image = nullptr;
    for (engine::GameObject* c : h->Find("AfterImagePool")->transform().children())
        if (c->activeSelf() && c->name() != "AfterImage") image = c;
    ASSERT_NE(image, nullptr);
    auto* sr = image->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sr->color, (engine::Color{0.4f, 1.f, 0.96f, 0.8f}));
    EXPECT_EQ(sr->sprite, player().playerSpriteRenderer->sprite);
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(image->transform().position(), player().transform().position());
    // At 0.1 s the alpha must have left its starting 0.8 without reaching 0. At 0.25 s in total
    // the image is already back in the pool.
    h->StepSeconds(0.1f);
    EXPECT_GT(sr->color.a, 0.f);
    EXPECT_LT(sr->color.a, 0.8f);
    h->StepSeconds(0.15f);
    EXPECT_FALSE(image->activeSelf());
    // The same object is handed out again later, so the faded alpha must not stay on it.
    EXPECT_EQ(sr->color, engine::Color::White()) << "returned to the pool in white";
}

// Ten images are made at the start. The eleventh request finds the queue empty, adds ten more for
// a total of 20 and takes one of them, which leaves 9 idle.
TEST_F(Movement, ThePoolGrowsByABatchWhenEveryAfterImageIsOut) {
    game::AfterImagePool& pool = *game::AfterImagePool::Instance.Get();
    ASSERT_EQ(pool.createdCount(), 10);
    // None of the images is returned, so these ten requests empty the queue without making it
    // grow.
    for (int i = 0; i < 10; ++i) ASSERT_NE(pool.GetFromPool(), nullptr);
    EXPECT_EQ(pool.createdCount(), 10);
    EXPECT_NE(pool.GetFromPool(), nullptr);  // the eleventh
    EXPECT_EQ(pool.createdCount(), 20);
    EXPECT_EQ(pool.afterImagesQueue.size(), 9u);
}

TEST_F(Movement, WithoutAnAfterImagePoolTheDashIsLoggedOnceAndGoesOn) {
    h->world().Destroy(h->Find("AfterImagePool"));
    // The pool must be gone before the dash starts.
    h->Step();
    engine::log::Capture logs;
    const float x = player().transform().position().x;
    dashButton().Click();
    // The whole dash runs before the warnings are counted, so one warning per missing after-image
    // would show as more than one.
    h->StepSeconds(0.6f);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "AfterImagePool"), 1);
    EXPECT_GT(player().transform().position().x, x + 2.f) << "facing right by default, the dash moved";
    EXPECT_EQ(player().gameObject()->layer(), LayerOf("Player"));
}

// Death comes 0.1 s into a dash whose end would normally set the layer to "Player". That end still
// falls within this test, and it has to leave a dead character on the invincible layer.
TEST_F(Movement, TheDeadLieStillOnTheInvincibleLayerEvenMidDash) {
    dashButton().Click();
    h->StepSeconds(0.1f);
    ASSERT_TRUE(player().isDashing);
    // Setting the flag is enough; the character takes it up during the next frame.
    gm().isPlayerDead = true;
    h->Step();
    engine::Animator& anim = *player().anim.Get();
    EXPECT_EQ(anim.GetCurrentStateName(), "Player_Dead");
    EXPECT_FALSE(anim.GetBool("isMoving"));
    EXPECT_EQ(player().gameObject()->layer(), LayerOf("InvinciblePlayer"));
    // A dash is over 0.5 s after its click, so its end has passed by the time the layer is checked
    // again.
    h->StepSeconds(0.5f);
    EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
    EXPECT_EQ(player().gameObject()->layer(), LayerOf("InvinciblePlayer")) << "the dash's end does not revive the layer";
    EXPECT_EQ(player().playerSpriteObject->layer(), LayerOf("InvinciblePlayer"));
    // The stick no longer walks the dead.
    Vec2 c = Centre(moveStick());
    Press(engine::kMousePointer, c);
    Move(engine::kMousePointer, c + Vec2{40, 0});
    EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
    EXPECT_EQ(anim.GetCurrentStateName(), "Player_Dead");
}

// The button outlives the character. A handler left behind would call into a destroyed controller,
// so the number of handlers has to be one both before and after the swap.
TEST_F(Movement, AReplacedCharacterLeavesNoHandlerOnTheDashButton) {
    // A Ref, so that the test can ask whether the old controller still exists after the swap.
    engine::Ref<game::PlayerMovementController> old = gm().playerMovementController;
    ASSERT_EQ(dashButton().onClick.HandlerCount(), 1u);
    gm().InitializePlayerCharacterForStartScene();  // the lobby swaps in the selected character
    h->Step(2);
    EXPECT_FALSE(old) << "the old character is gone";
    EXPECT_EQ(dashButton().onClick.HandlerCount(), 1u);
    // Read after the swap, so a change of the charges made by the swap itself does not disturb the
    // comparison.
    const int charges = gm().currentDashCount;
    h->Click(DashButtonPixel());
    EXPECT_TRUE(player().isDashing);
    EXPECT_EQ(gm().currentDashCount, charges - 1) << "only the new character dashed";
}

// A copy of a live character starts without the original's dash hook and runtime state; removing the
// copy leaves the original's hook in place.
TEST_F(Movement, ACopiedCharacterDoesNotShareItsOriginalsDashHandler) {
    game::PlayerMovementController& original = player();
    FaceLeft();
    ASSERT_TRUE(original.hasDashButtonHandler());
    original.isDashing = true;  // mid-dash, as far as the copy could tell
    engine::GameObject* copy = engine::Instantiate(original.gameObject());
    // Done before any frame runs, so the handler count below reflects the copying alone.
    copy->SetActive(false);  // its first frame would find the scene's button and hook it on its own
    auto* twin = copy->GetComponent<game::PlayerMovementController>();
    EXPECT_FALSE(twin->hasDashButtonHandler());
    EXPECT_FALSE(twin->isDashing);
    EXPECT_EQ(twin->moveH, 0.f) << "the stick input is the original's";
    EXPECT_EQ(dashButton().onClick.HandlerCount(), 1u);
    // Set by hand above, so no real dash will clear it. Left on, it would make the click below a
    // press during a dash, which spends nothing.
    original.isDashing = false;
    h->world().Destroy(copy);
    h->Step();
    // The copy never had a handler of its own, so its removal must not take the original's away.
    EXPECT_EQ(dashButton().onClick.HandlerCount(), 1u) << "the copy's end leaves the original hooked";
    const int charges = gm().currentDashCount;
    h->Click(DashButtonPixel());
    EXPECT_TRUE(player().isDashing);
    EXPECT_EQ(gm().currentDashCount, charges - 1);
}

// Loading the lobby again creates a second manager, which has to give way. The subscribers are
// tied to the first one's events and would hear nothing if the instance changed.
TEST_F(Movement, FAndQReachTheFirstManagersSubscribersAfterTheLobbyIsBuiltAgain) {
    game::MobileButtonManager* first = game::MobileButtonManager::instance.Get();
    ASSERT_NE(first, nullptr);
    int f = 0, q = 0;
    first->OnInteractF.Subscribe([&] { ++f; });
    first->OnInteractQ.Subscribe([&] { ++q; });
    h->LoadScene(0);
    h->Step(2);
    EXPECT_EQ(game::MobileButtonManager::instance.Get(), first);
    EXPECT_EQ(h->world().FindObjectsOfType<game::MobileButtonManager>().size(), 1u) << "the duplicate removed itself";
    // The buttons are looked up after the load, so they belong to the new lobby and must still
    // lead to the first manager. Pressing F, Q, F gives 2 and 1, which would also reveal the two
    // buttons being swapped.
    for (const char* name : {"InteractF", "InteractQ", "InteractF"}) {
        engine::UIRect r = h->Find(name)->GetComponent<engine::RectTransform>()->PixelRect();
        h->Click(r.min() + r.size() * 0.5f);
    }
    EXPECT_EQ(f, 2);
    EXPECT_EQ(q, 1);
}

// This test subscribes to nothing, and the handlers are called directly. An event without
// subscribers has to pass quietly, so a log entry of any level fails the test.
TEST_F(Movement, InteractionPressesWithNobodyListeningDoNothing) {
    engine::log::Capture logs;
    auto* input = h->world().FindObjectOfType<game::MobileInputManager>();
    ASSERT_NE(input, nullptr);
    input->OnInteractButtonFClicked();
    input->OnInteractButtonQCliked();
    EXPECT_TRUE(logs.Entries().empty());
}

}  // namespace
}  // namespace player_test
