#include "engine/core/routine.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// Recycled coroutine frames, in size classes of 64 bytes up to 4 KiB (larger frames go to the heap
// each time). A freed frame's block goes on its class's list and is handed out again; the lists only
// grow to the most frames alive at once. Under AddressSanitizer frames go straight to the heap, so a
// frame used after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kGrowBlocks = 8;

struct FreeBlock {
    FreeBlock* next;
};

// Set once the pool below has gone (at exit); frames freed later go straight back to the heap.
bool g_poolGone = false;

struct FramePool {
    FreeBlock* lists[kClasses] = {};
    ~FramePool() {
        for (FreeBlock*& head : lists)
            while (head) {
                FreeBlock* b = head;
                head = b->next;
                ::operator delete(b);
            }
        g_poolGone = true;
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }  // 1-based

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPoolFrames || c > kClasses || g_poolGone) return ::operator new(size);
    FramePool& pool = Pool();
    if (!pool.lists[c - 1]) {
        // An empty class takes a few blocks at once: a fight reaching a new peak of some routine (a
        // beam's damage ticks over a growing crowd) then grows it now and then, not at every step up.
        for (std::size_t k = 0; k < kGrowBlocks; ++k) {
            auto* b = static_cast<FreeBlock*>(::operator new(c * kClassBytes));
            b->next = pool.lists[c - 1];
            pool.lists[c - 1] = b;
        }
    }
    FreeBlock* b = pool.lists[c - 1];
    pool.lists[c - 1] = b->next;
    return b;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (!kPoolFrames || c > kClasses || g_poolGone) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = Pool();
    auto* b = static_cast<FreeBlock*>(frame);
    b->next = pool.lists[c - 1];
    pool.lists[c - 1] = b;
}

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
