/*
 * Gathers keyboard, mouse and touch events into pending buffers and turns them into one frame's
 * stable state. HandleSdlEvent translates SDL events and feeds InjectKey and InjectPointer, which
 * tests can also call directly. Nothing injected shows in the key queries or the frame's event
 * list until PlatformEvents runs and moves pending state across, so that call must come before a
 * frame's readers. The records of which fingers and mouse button are down change at once, as
 * events arrive, and decide whether later ones are passed on.
 */
#include "engine/input/input.hpp"

#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {


// Returns -1 for keys the engine doesn't track. A new Key needs a case here too, or its SDL events
// are dropped.
int KeyIndex(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return int(Key::Escape);
        case SDLK_f: return int(Key::F);
        case SDLK_q: return int(Key::Q);
        case SDLK_SPACE: return int(Key::Space);
        case SDLK_RETURN: return int(Key::Return);
        case SDLK_LEFT: return int(Key::Left);
        case SDLK_RIGHT: return int(Key::Right);
        case SDLK_UP: return int(Key::Up);
        case SDLK_DOWN: return int(Key::Down);
        case SDLK_w: return int(Key::W);
        case SDLK_a: return int(Key::A);
        case SDLK_s: return int(Key::S);
        case SDLK_d: return int(Key::D);
        case SDLK_F12: return int(Key::F12);
        default: return -1;
    }
}

const char* PhaseName(PointerPhase p) {
    switch (p) {
        case PointerPhase::Down: return "down";
        case PointerPhase::Move: return "move";
        case PointerPhase::Up: return "up";
        case PointerPhase::Cancel: return "cancel";
    }
    return "?";
}

}  // namespace

// Both lists get room because PlatformEvents swaps them. The log channel is read once, so enabling
// it later doesn't affect an existing Input.
Input::Input() {
    pendingEvents_.reserve(64);
    frameEvents_.reserve(64);
    logEvents_ = engine::log::Enabled(engine::log::Channel::Input);
}

Input::~Input() = default;

Input* Input::Get() { return CurrentModule<Input>(); }

// Without a current Input the answer is false, and the Count check keeps the index inside the
// array.
bool Input::GetKeyDown(Key k) {
    const Input* in = Get();
    return in && k < Key::Count && in->down_[size_t(k)];
}
bool Input::GetKeyUp(Key k) {
    const Input* in = Get();
    return in && k < Key::Count && in->up_[size_t(k)];
}
bool Input::GetKey(Key k) {
    const Input* in = Get();
    return in && k < Key::Count && in->held_[size_t(k)];
}

// Compares with the pending state, not the frame's, so a tap that starts and ends between two
// frames still counts: down and up both become true while held stays false.
void Input::InjectKey(Key k, bool down) {
    if (k >= Key::Count) return;
    size_t i = size_t(k);
    if (down == pendingHeld_[i]) return;  // auto-repeat or a release of a key never pressed
    (down ? pendingDown_ : pendingUp_)[i] = true;
    pendingHeld_[i] = down;
}

// The mouse position changes immediately, so it can be ahead of the frame's events. Touches leave
// it alone.
void Input::InjectPointer(const PointerEvent& e) {
    pendingEvents_.push_back(e);
    if (e.id == kMousePointer) mouse_ = e.position;
}

void Input::InjectFocusLost() { pendingFocusLost_ = true; }

// The cancels are only queued here and reach readers at the next PlatformEvents. Clearing the down
// flags now means a late release from SDL adds no Up after the Cancel.
void Input::CancelAllPointers() {
    for (int i = 0; i < kMaxTouches; ++i)
        if (fingerDown_[size_t(i)]) {
            InjectPointer({i, PointerPhase::Cancel, mouse_});
            fingerDown_[size_t(i)] = false;
        }
    if (mouseDown_) InjectPointer({kMousePointer, PointerPhase::Cancel, mouse_});
    mouseDown_ = false;
    // Keys held while the window loses focus never see their release.
    for (size_t i = 0; i < pendingHeld_.size(); ++i)
        if (pendingHeld_[i]) pendingUp_[i] = true, pendingHeld_[i] = false;
    InjectFocusLost();
}

// Looks for the finger's existing slot before taking a free one, so a repeated down can't occupy
// two. With slots 0 and 1 in use, lifting the first finger frees 0, and the next new finger gets 0
// again.
int Input::TouchSlot(int64_t fingerId, bool allocate) {
    for (int i = 0; i < kMaxTouches; ++i)
        if (fingerDown_[size_t(i)] && fingers_[size_t(i)] == fingerId) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kMaxTouches; ++i)
        if (!fingerDown_[size_t(i)]) {
            fingerDown_[size_t(i)] = true;
            fingers_[size_t(i)] = fingerId;
            return i;
        }
    return -1;  // more fingers than we track: ignored
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int k = KeyIndex(e.key.keysym.sym);
            if (k >= 0 && !e.key.repeat) InjectKey(Key(k), e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch also arrives as an emulated mouse event: the finger event already counted it.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a repeated press, and a release whose press was already cancelled.
            if (down == mouseDown_) return true;
            mouseDown_ = down;
            InjectPointer({kMousePointer, down ? PointerPhase::Down : PointerPhase::Up,
                           {float(e.button.x), float(e.button.y)}});
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            InjectPointer({kMousePointer, PointerPhase::Move, {float(e.motion.x), float(e.motion.y)}});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse emulation (mouse as touch) would double the mouse.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            int slot = TouchSlot(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            // Also covers motion or release of a finger that was cancelled or never got a slot.
            if (slot < 0) return true;
            // SDL gives touches as fractions of the window: (0.5, 0.5) in 1280 by 720 becomes
            // (640, 360).
            Vec2 at{e.tfinger.x * windowSize_.x, e.tfinger.y * windowSize_.y};
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // Frees the slot for reuse; the Up below still carries its number.
            if (phase == PointerPhase::Up) fingerDown_[size_t(slot)] = false;
            InjectPointer({slot, phase, at});
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAllPointers();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetWindowSize({float(e.window.data1), float(e.window.data2)});
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            CancelAllPointers();
            return true;
        default: return false;
    }
}

// Down and up last one frame and are cleared after copying, while held carries over until a
// release.
void Input::PlatformEvents() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    held_ = pendingHeld_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    // Swapping then clearing drops the previous frame's events and keeps both lists' storage.
    frameEvents_.swap(pendingEvents_);
    pendingEvents_.clear();
    focusLostFrame_ = pendingFocusLost_;
    pendingFocusLost_ = false;
    // Mouse moves are logged only if the button is down once the whole batch is in, which keeps
    // plain hovering out of the log.
    if (logEvents_) {
        for (const PointerEvent& e : frameEvents_)
            if (e.phase != PointerPhase::Move || e.id != kMousePointer || mouseDown_)
                log::Info("Pointer " + std::to_string(e.id) + " " + PhaseName(e.phase) + " at (" +
                          std::to_string(int(e.position.x)) + ", " + std::to_string(int(e.position.y)) + ")");
        if (focusLostFrame_) log::Info("Focus lost: every pointer released");
    }
}

}  // namespace engine
