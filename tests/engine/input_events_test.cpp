// Keyboard and pointer input: per-frame key edges (also while the game is paused), SDL event
// translation, touches that SDL also reports as mouse events, and focus loss.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::PointerEvent;
using engine::PointerPhase;

// World whose only module is Input. Tests feed it through HandleSdlEvent or the Inject calls, then
// run Frame(), which publishes what was gathered, and only then read keys and pointers. world must
// stay declared above input, because input's initializer already calls world.AddModule.
struct InputWorld {
    engine::World world;
    Input* input = world.AddModule(std::make_unique<Input>());
    // Touch positions arrive normalized, so the tests need a known size to expect pixels: a finger
    // at 0.5, 0.5 becomes 500, 250.
    InputWorld() { input->SetWindowSize({1000, 500}); }
    void Frame() { world.Frame(1.f / 60.f); }
    bool Handle(const SDL_Event& e) { return input->HandleSdlEvent(e); }
};

// Value-initializing the event zeroes the fields a test does not set. The other builders below do
// the same.
SDL_Event KeyEvent(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Coordinates are window pixels. which is 0 for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse
// event that SDL made from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x, e.motion.y = y;
    return e;
}
// x and y are fractions of the window, not pixels. The default touch id differs from
// SDL_MOUSE_TOUCHID, which marks a touch that SDL made from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

// The parameter is the time scale: 1 for running, 0 for paused.
class KeyEdges : public ::testing::TestWithParam<float> {};

// The pause menu reads Escape while the time scale is 0, so edges must not depend on scaled time.
TEST_P(KeyEdges, DownAndUpLastExactlyOneFrameAtAnyTimeScale) {
    InputWorld w;
    engine::Time::SetTimeScale(GetParam());
    w.input->InjectKey(Key::Escape, true);
    w.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::F));

    // No new input before this frame: the down edge ends, while the held state stays.
    w.Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));

    w.input->InjectKey(Key::Escape, false);
    w.Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    w.Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    // The scale is static and outlives this world, so it is put back for later tests. The checks
    // above are EXPECT, not ASSERT, so a failed one still reaches this line.
    engine::Time::SetTimeScale(1.f);
}
INSTANTIATE_TEST_SUITE_P(TimeScales, KeyEdges, ::testing::Values(1.f, 0.f));

// Both edges must be recorded as they arrive. Comparing the held state at the end of one frame
// with the next would miss this tap, as the key is up both times.
TEST(InputKeys, TapWithinOneFrameReportsDownAndUpButNotHeld) {
    InputWorld w;
    w.input->InjectKey(Key::Q, true);
    w.input->InjectKey(Key::Q, false);
    w.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Q));
    EXPECT_TRUE(Input::GetKeyUp(Key::Q));
    EXPECT_FALSE(Input::GetKey(Key::Q));
}

TEST(InputKeys, SdlKeysMapAndAutoRepeatIsNotANewPress) {
    InputWorld w;
    struct Case { SDL_Keycode code; Key key; };
    for (Case c : {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_f, Key::F}, Case{SDLK_q, Key::Q}}) {
        EXPECT_TRUE(w.Handle(KeyEvent(c.code, true)));
        w.Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << int(c.code);
        // The repeat flag alone tells this event from a new press; the key must stay held without
        // a second down edge.
        w.Handle(KeyEvent(c.code, true, /*repeat=*/true));
        w.Frame();
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << "auto-repeat " << int(c.code);
        EXPECT_TRUE(Input::GetKey(c.key));
        w.Handle(KeyEvent(c.code, false));
        w.Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
    // An unmapped key is consumed without effect.
    EXPECT_TRUE(w.Handle(KeyEvent(SDLK_z, true)));
}

// Builds no world on purpose. Get() must be null even when an earlier test in the same process had
// an Input module, so a destroyed module may not stay reachable.
TEST(InputKeys, NoInputModuleReadsAsNothingPressed) {
    EXPECT_EQ(Input::Get(), nullptr);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::F));
}

TEST(InputPointers, MouseLeftButtonBecomesDownMoveUpOfTheMousePointer) {
    InputWorld w;
    w.Handle(MouseButton(true, 10, 20));
    w.Handle(MouseMotion(30, 40));
    w.Handle(MouseButton(true, 30, 40, 0, SDL_BUTTON_RIGHT));  // other buttons do not press the UI
    // The release lies away from the last motion at 30, 40, so the position checks below show that
    // button events carry the pointer along too.
    w.Handle(MouseButton(false, 50, 60));
    w.Frame();
    const auto& ev = w.input->PointerEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].phase, PointerPhase::Down);
    EXPECT_EQ(ev[1].phase, PointerPhase::Move);
    EXPECT_EQ(ev[2].phase, PointerPhase::Up);
    for (const auto& e : ev) EXPECT_EQ(e.id, engine::kMousePointer);
    EXPECT_EQ(ev[2].position, (engine::Vec2{50, 60}));
    EXPECT_EQ(w.input->MousePosition(), (engine::Vec2{50, 60}));
    w.Frame();
    EXPECT_TRUE(w.input->PointerEvents().empty()) << "events belong to one frame only";
}

TEST(InputPointers, TouchIsNotAlsoCountedAsMouse) {
    InputWorld w;
    // SDL sends the finger and then the same press again as an emulated mouse event.
    w.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    w.Handle(MouseButton(true, 500, 250, SDL_TOUCH_MOUSEID));
    w.Handle(Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f));
    w.Handle(MouseMotion(600, 250, SDL_TOUCH_MOUSEID));
    w.Handle(Finger(SDL_FINGERUP, 42, 0.6f, 0.5f));
    w.Handle(MouseButton(false, 600, 250, SDL_TOUCH_MOUSEID));
    // And the reverse emulation: a mouse reported as a touch.
    w.Handle(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    w.Frame();
    const auto& ev = w.input->PointerEvents();
    // Seven SDL events go in and three come out: the three emulated mouse events and the touch
    // made from a mouse are dropped.
    ASSERT_EQ(ev.size(), 3u);
    // Pointer ids are small slots given out by Input, not SDL finger ids: finger 42 is pointer 0.
    EXPECT_EQ(ev[0].id, 0);
    EXPECT_EQ(ev[0].phase, PointerPhase::Down);
    EXPECT_EQ(ev[0].position, (engine::Vec2{500, 250})) << "normalized touch scaled to window pixels";
    EXPECT_EQ(ev[1].phase, PointerPhase::Move);
    EXPECT_EQ(ev[2].phase, PointerPhase::Up);
}

TEST(InputPointers, FingersGetTheLowestFreeId) {
    InputWorld w;
    w.Handle(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    w.Handle(Finger(SDL_FINGERDOWN, 1002, 0.2f, 0.2f));
    w.Handle(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    w.Handle(Finger(SDL_FINGERDOWN, 1003, 0.3f, 0.3f));
    w.Handle(Finger(SDL_FINGERMOTION, 1002, 0.25f, 0.2f));
    w.Frame();
    std::vector<int> ids;
    for (const auto& e : w.input->PointerEvents()) ids.push_back(e.id);
    // Finger 1001 takes 0 and 1002 takes 1. Lifting 1001 frees 0 at once, so 1003 gets it within
    // the same frame, while 1002 keeps 1. One frame can therefore hold two presses with the same
    // id, and readers must go through the events in order.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST(InputPointers, FocusLossCancelsHeldPointersAndIsReportedForOneFrame) {
    InputWorld w;
    w.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    w.Handle(MouseButton(true, 10, 10));
    w.Handle(KeyEvent(SDLK_d, true));
    w.Frame();
    // Three presses but two pointer events, as the key is not a pointer.
    ASSERT_EQ(w.input->PointerEvents().size(), 2u);
    EXPECT_FALSE(w.input->FocusLostThisFrame());

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(w.Handle(focus));
    w.Frame();
    EXPECT_TRUE(w.input->FocusLostThisFrame());
    int cancels = 0;
    // The comparison adds 1 for each Cancel and 0 for other phases.
    for (const auto& e : w.input->PointerEvents()) cancels += e.phase == PointerPhase::Cancel;
    EXPECT_EQ(cancels, 2) << "the touch and the held mouse button";
    // No SDL_KEYUP was sent; the focus loss itself produces the up edge.
    EXPECT_TRUE(Input::GetKeyUp(Key::D)) << "a key held across focus loss is released";

    w.Frame();
    EXPECT_FALSE(w.input->FocusLostThisFrame());
    // The finger's later release (if SDL still sends it) is no longer a pointer of ours.
    w.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    // Cancel already ended finger 5, so its late release must not add an Up for a pointer that is
    // no longer held.
    w.Frame();
    EXPECT_TRUE(w.input->PointerEvents().empty());
}

TEST(InputPointers, InjectedEventsAndFocusLossReachTheNextFrame) {
    InputWorld w;
    // Injected events skip the SDL translation: the id is kept as given, here 3, although no lower
    // id is in use.
    w.input->InjectPointer({3, PointerPhase::Down, {1, 2}});
    w.input->InjectFocusLost();
    EXPECT_TRUE(w.input->PointerEvents().empty()) << "not before the frame runs";
    w.Frame();
    // Exactly one event: the focus loss in the same frame adds no Cancel for the injected press.
    ASSERT_EQ(w.input->PointerEvents().size(), 1u);
    EXPECT_EQ(w.input->PointerEvents()[0].id, 3);
    EXPECT_TRUE(w.input->FocusLostThisFrame());
}

}  // namespace
