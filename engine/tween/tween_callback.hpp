#pragma once
// A move-only void() callable with inline storage, so that a completion callback capturing a few
// pointers or handles costs no heap allocation. Larger callables still work; they go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class TweenCallback {
public:
    static constexpr size_t kInlineSize = 48;
    // A lambda capturing pointers and numbers needs no more; an over-aligned one goes to the heap. At 8,
    // the callback takes 56 bytes, which keeps a tween record within four cache lines.
    static constexpr size_t kInlineAlign = alignof(void*);

    TweenCallback() = default;
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, TweenCallback> && std::is_invocable_v<std::decay_t<F>&>)
    TweenCallback(F&& f) {  // NOLINT: implicit on purpose, so lambdas pass straight in
        using Fn = std::decay_t<F>;
        if constexpr (sizeof(Fn) <= kInlineSize && alignof(Fn) <= kInlineAlign &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            new (buffer_) Fn(std::forward<F>(f));
            ops_ = &InlineOps<Fn>::table;
        } else {
            *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(f));
            ops_ = &HeapOps<Fn>::table;
        }
    }
    TweenCallback(TweenCallback&& o) noexcept { MoveFrom(o); }
    TweenCallback& operator=(TweenCallback&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { if (ops_) ops_->invoke(buffer_); }
    void Reset() {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        void (*invoke)(void*);
        void (*destroy)(void*);
        void (*move)(void* dst, void* src);  // leaves src destroyed
    };
    template <class Fn>
    struct InlineOps {
        static constexpr Ops table{
            [](void* p) { (*static_cast<Fn*>(p))(); },
            [](void* p) { static_cast<Fn*>(p)->~Fn(); },
            [](void* d, void* s) {
                new (d) Fn(std::move(*static_cast<Fn*>(s)));
                static_cast<Fn*>(s)->~Fn();
            }};
    };
    template <class Fn>
    struct HeapOps {
        // Moving hands over the pointer alone; the source must then be forgotten, not destroyed,
        // or the callable would be deleted twice.
        static constexpr Ops table{
            [](void* p) { (**static_cast<Fn**>(p))(); },
            [](void* p) { delete *static_cast<Fn**>(p); },
            [](void* d, void* s) { *static_cast<Fn**>(d) = *static_cast<Fn**>(s); }};
    };
    // Expects an empty destination. Clearing o.ops_ keeps the source's destructor from touching
    // what was just moved away.
    void MoveFrom(TweenCallback& o) {
        ops_ = o.ops_;
        if (ops_) ops_->move(buffer_, o.buffer_);
        o.ops_ = nullptr;
    }

    alignas(kInlineAlign) unsigned char buffer_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
