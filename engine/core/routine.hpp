#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine DashRoutine() {
//       co_await WaitSeconds(0.2f);        // scaled game time
//       co_await WaitUnscaled(0.5f);       // unscaled frame time (runs at time scale 0)
//       co_await WaitRealtime(2.f);        // the wall clock
//       co_await NextFrame();  co_await EndOfFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await someAsyncOperation;       // a shared_ptr to anything with isDone()
//       co_await OtherRoutine();           // runs as a child and waits for it to finish
//   }
//
// Starting a routine runs it synchronously to its first wait. Every wait yields at least one frame,
// even a wait of 0 seconds or a condition that already holds.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Routine;

namespace detail {
struct WaitAwaiter;
// A shared operation that reports completion (an AsyncOperation of a scene load, say).
template <class T>
struct IsSharedOperation : std::false_type {};
template <class Op>
    requires requires(const Op& o) { { o.isDone() } -> std::convertible_to<bool>; }
struct IsSharedOperation<std::shared_ptr<Op>> : std::true_type {};
template <class Op>
WaitAwaiter AwaitOperation(std::shared_ptr<Op> op);
}  // namespace detail

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, Scaled, Unscaled, Realtime, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;  // deadline on the chosen clock
    std::function<bool()> condition;
    uint64_t frame = 0;  // frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        // Frames come from a pool of recycled blocks (see routine.cpp): enemies start short routines
        // on every hit, and a steady frame should not reach the heap for them.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Every co_await passes through here, so a shared operation is awaitable whatever namespace its
        // class lives in; waits and child routines pass unchanged.
        template <class A>
        decltype(auto) await_transform(A&& awaited) {
            if constexpr (detail::IsSharedOperation<std::remove_cvref_t<A>>::value)
                return detail::AwaitOperation(awaited);
            else
                return std::forward<A>(awaited);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }
    Handle Release() { Handle h = h_; h_ = {}; return h; }

    // Awaiting a routine starts it as a child of the awaiting one.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine; stopping a finished one is a no-op.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool Running() const;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter WaitSeconds(float seconds);
detail::WaitAwaiter WaitUnscaled(float seconds);
detail::WaitAwaiter WaitRealtime(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

template <class Op>
detail::WaitAwaiter detail::AwaitOperation(std::shared_ptr<Op> op) {
    return WaitUntil([op = std::move(op)] { return op->isDone(); });
}

}  // namespace engine
