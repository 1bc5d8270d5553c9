#pragma once
// Keyboard and pointer input. The platform (the desktop program's SDL events, or a test) feeds raw
// events in; at step 1 of each frame they become this frame's state: keys that went down or up this
// frame, and the pointer events that the UI routes to its elements (engine/ui).
#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/math.hpp"
#include "engine/core/module.hpp"

namespace engine {

enum class Key { Escape, F, Q, Space, Return, Left, Right, Up, Down, W, A, S, D, F12, Count };

enum class PointerPhase { Down, Move, Up, Cancel };

// One pointer event in window pixels (origin top-left). The mouse has id kMousePointer; touches use
// their finger index (0, 1, ...). A touch is never also reported as a mouse event.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{};
};
constexpr int kMousePointer = -1;

class Input : public EngineModule {
public:
    Input();
    ~Input() override;
    static Input* Get();  // the module of the current World, or null

    static bool GetKeyDown(Key k);  // went down this frame (works at time scale 0)
    static bool GetKeyUp(Key k);
    static bool GetKey(Key k);      // held

    // Feeding (desktop main loop and tests). Events fed before a frame belong to that frame.
    void InjectKey(Key k, bool down);
    void InjectPointer(const PointerEvent& e);
    void InjectFocusLost();
    // Translates one SDL event (keyboard, mouse, touch, window focus); returns false for other kinds.
    bool HandleSdlEvent(const SDL_Event& e);
    // Window size in pixels, to turn normalized touch coordinates into pixels.
    void SetWindowSize(Vec2 pixels) { windowSize_ = pixels; }

    // Cancels every pointer that is down (touches and a held mouse button) and reports focus loss, so
    // the UI releases what it captured. Called for a lost window focus and for the app going away.
    void CancelAllPointers();

    // This frame's state.
    const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }
    bool FocusLostThisFrame() const { return focusLostFrame_; }
    Vec2 MousePosition() const { return mouse_; }

    void PlatformEvents() override;

private:
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{}, pendingDown_{}, pendingUp_{}, pendingHeld_{};
    std::vector<PointerEvent> pendingEvents_, frameEvents_;
    bool pendingFocusLost_ = false, focusLostFrame_ = false;
    Vec2 mouse_{}, windowSize_{1280, 720};
    // SDL finger ids -> our small touch ids (the lowest free one), and which are down.
    static constexpr int kMaxTouches = 10;
    std::array<int64_t, kMaxTouches> fingers_{};
    std::array<bool, kMaxTouches> fingerDown_{};
    bool mouseDown_ = false;
    bool logEvents_ = false;  // AURAFALL_LOG_INPUT=1: every pointer event goes to the log
    int TouchSlot(int64_t fingerId, bool allocate);
};

}  // namespace engine
