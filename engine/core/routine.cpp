#include "engine/core/routine.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // An error inside a library call ends the routine that made it, not the game.
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        log::Error("A routine ended with an unknown error.");
    }
}

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    World::Current().StartChild(parent, std::move(*this));
}

bool RoutineHandle::Running() const { return id != 0 && World::Exists() && World::Current().RoutineRunning(id); }

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    World::Current().SuspendCurrent(h, std::move(state));
}

namespace {
detail::WaitAwaiter Make(WaitKind k, double seconds) {
    detail::WaitAwaiter a;
    a.state.kind = k;
    a.state.until = seconds;  // made absolute when the routine suspends
    return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() { return Make(WaitKind::NextFrame, 0); }
detail::WaitAwaiter EndOfFrame() { return Make(WaitKind::EndOfFrame, 0); }
detail::WaitAwaiter WaitSeconds(float s) { return Make(WaitKind::Scaled, s); }
detail::WaitAwaiter WaitUnscaled(float s) { return Make(WaitKind::Unscaled, s); }
detail::WaitAwaiter WaitRealtime(float s) { return Make(WaitKind::Realtime, s); }
detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    auto a = Make(WaitKind::Until, 0);
    a.state.condition = std::move(c);
    return a;
}
detail::WaitAwaiter WaitWhile(std::function<bool()> c) {
    return WaitUntil([c = std::move(c)] { return !c(); });
}

}  // namespace engine
