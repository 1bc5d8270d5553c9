// The on-screen sticks in the lobby, through real pointer events: the floating centre, the rim, the
// full walking speed for any deflection, one owning pointer, and every way a press can end.
#include <cmath>

#include "engine/core/log.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

using Sticks = PlayerLobby;

// Runs the same press on both sticks in turn. Each pass ends with a release, so the second stick
// is tested from a lobby at rest.
TEST_F(Sticks, PressingWithoutMovingGivesNoInputAndNoAim) {
    for (game::VirtualJoystick* stick : {static_cast<game::VirtualJoystick*>(&moveStick()),
                                         static_cast<game::VirtualJoystick*>(&aimStick())}) {
        SCOPED_TRACE(stick->name());
        Vec2 at = Centre(*stick) + Vec2{30, -20};  // off-centre: the stick's centre jumps to the press
        Press(engine::kMousePointer, at);
        EXPECT_TRUE(stick->isHeld());
        EXPECT_EQ(stick->inputVector, (Vec2{0, 0}));
        // The aiming stick is checked in both passes, so this also shows that holding the movement
        // stick does not start an attack.
        EXPECT_FALSE(aimStick().isAttacking);
        EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
        Release(engine::kMousePointer, at);
        EXPECT_FALSE(stick->isHeld());
        EXPECT_FALSE(aimStick().isAttacking);
        // The press moved the stick away from defaultPosition. The release has to undo that
        // exactly, or the next press would start from the place of the last touch.
        EXPECT_EQ(stick->joystickRect->anchoredPosition(), stick->defaultPosition);
    }
}

// The drags are given in radii and multiplied by RadiusPixels, so the cases hold for whatever
// pixel size the stick has. The last case shows the clamp: {3, -3} is 4.243 radii long, so it is
// shortened to length 1 in the same direction, which gives 3 / 4.243 = 0.7071 on each axis, with y
// turned round for the canvas.
TEST_F(Sticks, DragsGiveTheOffsetOverTheRadiusUpToTheRim) {
    struct Case {
        const char* name;
        Vec2 radii;     // drag offset in radii, window axes (y down)
        Vec2 expected;  // input, canvas axes (y up)
    } cases[] = {
        {"barely right", {0.02f, 0}, {0.02f, 0}},
        {"half a radius left", {-0.5f, 0}, {-0.5f, 0}},
        {"a quarter radius up", {0, -0.25f}, {0, 0.25f}},
        {"three radii right", {3, 0}, {1, 0}},
        {"three radii up-right", {3, -3}, {0.70710678f, 0.70710678f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::VirtualMovementJoystick& stick = moveStick();
        // Read before the press. Pressing exactly here puts the floating centre at start, so the
        // whole drag offset is c.radii * r.
        Vec2 start = Centre(stick);
        float r = RadiusPixels(stick);
        Press(engine::kMousePointer, start);
        Move(engine::kMousePointer, start + c.radii * r);
        EXPECT_NEAR(stick.inputVector.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(stick.inputVector.y, c.expected.y, 1e-4f);
        EXPECT_LE(stick.inputVector.Length(), 1.f + 1e-6f);
        // The knob sits at the touch, or on the rim when the touch is outside it.
        float knobDistance = (stick.joystickRect->anchoredPosition() - stick.initialPosition).Length();
        // Half of sizeDelta.x is the radius in canvas units, the space anchoredPosition uses. A
        // drag of 0.25 radii puts the knob a quarter of that from the centre, and a drag of 3
        // radii puts it at the full radius.
        EXPECT_NEAR(knobDistance, std::min(c.radii.Length(), 1.f) * stick.backgroundRect->sizeDelta.x * 0.5f, 0.05f);
        // Any deflection walks at full speed; the stick only steers.
        EXPECT_NEAR(body().velocity().Length(), walkSpeed(), 1e-3f);
        // The expected input is normalized because its length must not matter: {0.02, 0} becomes
        // {1, 0} and gives the full walkSpeed() along x.
        EXPECT_NEAR(body().velocity().x, c.expected.Normalized().x * walkSpeed(), 1e-3f);
        Release(engine::kMousePointer, start + c.radii * r);
        EXPECT_EQ(stick.inputVector, (Vec2{0, 0}));
        EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
    }
}

TEST_F(Sticks, TheAimingStickAimsWhereItIsDraggedAndStopsOnRelease) {
    game::VirtualNormalAttackJoystick& stick = aimStick();
    Vec2 start = Centre(stick);
    Press(0, start);
    Move(0, start + Vec2{-0.5f * RadiusPixels(stick), 0});
    EXPECT_TRUE(stick.isAttacking);
    EXPECT_NEAR(stick.GetInputVector().x, -0.5f, 1e-4f);
    EXPECT_EQ(body().velocity(), (Vec2{0, 0})) << "aiming does not walk";
    // The finger goes up at start, not at the last drag point, so the end of the aim must come
    // from the release itself.
    Release(0, start);
    EXPECT_FALSE(stick.isAttacking);
}

TEST_F(Sticks, TheFirstPointerKeepsTheStickUntilItIsReleased) {
    game::VirtualMovementJoystick& stick = moveStick();
    Vec2 start = Centre(stick);
    float r = RadiusPixels(stick);
    Press(engine::kMousePointer, start);
    Move(engine::kMousePointer, start + Vec2{0.5f * r, 0});
    // Copied by value once the mouse owns the stick, so a re-centring by the second pointer would
    // show up as a difference.
    const Vec2 centre = stick.initialPosition;

    // A finger lands on the same stick: it neither re-centres it nor steers it.
    Press(0, start + Vec2{-0.6f * r, 0.3f * r});
    EXPECT_EQ(stick.initialPosition, centre);
    EXPECT_NEAR(stick.inputVector.x, 0.5f, 1e-4f);
    Move(0, start + Vec2{-0.9f * r, 0});
    EXPECT_NEAR(stick.inputVector.x, 0.5f, 1e-4f);
    // Lifting it does not let go of the stick either.
    Release(0, start + Vec2{-0.9f * r, 0});
    EXPECT_TRUE(stick.isHeld());
    EXPECT_EQ(stick.heldPointer(), engine::kMousePointer);
    EXPECT_NEAR(body().velocity().x, walkSpeed(), 1e-3f);

    Release(engine::kMousePointer, start);
    EXPECT_FALSE(stick.isHeld());
    EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
}

// Neither way out is an ordinary release, yet both must leave what a release leaves: no owner,
// zero input, the stick back at its default place and a standing character.
TEST_F(Sticks, LosingFocusOrACancelledTouchReleasesTheSticks) {
    struct Case {
        const char* name;
        int pointer;
        bool focusLoss;  // else a cancelled touch
    } cases[] = {{"window focus lost while the mouse holds", engine::kMousePointer, true},
                 {"window focus lost while a finger holds", 0, true},
                 {"the touch is cancelled", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::VirtualMovementJoystick& stick = moveStick();
        Vec2 start = Centre(stick);
        Press(c.pointer, start);
        Move(c.pointer, start + Vec2{RadiusPixels(stick), 0});
        // The character has to be walking here, or the zero velocity checked at the end would
        // prove nothing.
        ASSERT_GT(body().velocity().x, 0.f);
        if (c.focusLoss) {
            h->FocusLost();
            // The loss of focus gets one frame to take effect before the checks.
            h->Step();
        } else {
            Send(c.pointer, PointerPhase::Cancel, start);
        }
        EXPECT_FALSE(stick.isHeld());
        EXPECT_EQ(stick.inputVector, (Vec2{0, 0}));
        EXPECT_EQ(stick.joystickRect->anchoredPosition(), stick.defaultPosition);
        EXPECT_EQ(body().velocity(), (Vec2{0, 0})) << "the character must not walk on by itself";
    }
}

// The input is the drag offset over half the background's width, so a width of 0 would mean a
// division by zero. A NaN from it would pass into the velocity and from there into the position,
// where it would stay, because later positions build on earlier ones.
TEST_F(Sticks, AZeroWidthBackgroundGivesNoInputAndOneWarning) {
    game::VirtualMovementJoystick& stick = moveStick();
    stick.backgroundRect->sizeDelta.x = 0;
    engine::log::Capture logs;
    engine::PointerData press;
    press.pointerId = 3;
    press.canvasPosition = {300, 270};
    // The events are built by hand in canvas coordinates and given straight to the handlers, so
    // the test does not depend on the narrowed background being hit by a pointer.
    stick.OnPointerDown(press);
    engine::PointerData drag = press;
    drag.canvasPosition = {340, 250};
    stick.OnDrag(drag);
    // A second identical drag, so that the count of 1 below proves the warning is not repeated for
    // each drag.
    stick.OnDrag(drag);
    EXPECT_EQ(stick.inputVector, (Vec2{0, 0}));
    h->Step();
    EXPECT_TRUE(body().velocity().IsFinite());
    EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
    // The step above has applied the velocity, so a bad value would have reached the position by
    // now.
    EXPECT_TRUE(player().transform().position().xy().IsFinite());
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "background width"), 1);
}

}  // namespace
}  // namespace player_test
