#pragma once
// A member that instantiate does not copy: the copy starts from a default value. Authored fields of a
// component copy by default; everything it gathers at run time (listeners added at run time, handles to
// live objects found by search, routine handles, pressed or hovered state, caches) is wrapped in this,
// so a template's copy never shares its original's live state and no component needs a hand-written
// copy constructor.
//
//     engine::RuntimeOnly<engine::Ref<engine::Rigidbody2D>> body;   // class types: used as the type
//     engine::RuntimeOnly<float> lastHitTime;                        // plain values: .value or conversion
//     engine::RuntimeOnly<int> slot = -1;                            // a copy starts again from -1
#include <type_traits>
#include <utility>

namespace engine {

template <class T, bool = std::is_class_v<T> && !std::is_final_v<T>>
class RuntimeOnly;

template <class T>
class RuntimeOnly<T, true> : public T {
public:
    RuntimeOnly() = default;
    RuntimeOnly(const RuntimeOnly&) : T() {}
    RuntimeOnly(RuntimeOnly&&) = default;
    // Only copying (instantiate) starts afresh; assigning one member from another is an ordinary copy.
    RuntimeOnly& operator=(const RuntimeOnly& o) {
        T::operator=(static_cast<const T&>(o));
        return *this;
    }
    RuntimeOnly& operator=(RuntimeOnly&&) = default;
    using T::T;
    using T::operator=;
};

// Plain values: the copy starts from the value the member was declared with (`RuntimeOnly<int> slot = -1;`
// copies as -1 whatever the original holds by then), not from what the original gathered since.
template <class T>
class RuntimeOnly<T, false> {
public:
    T value{};

    RuntimeOnly() = default;
    RuntimeOnly(T v) : value(v), initial_(v) {}
    RuntimeOnly(const RuntimeOnly& o) : value(o.initial_), initial_(o.initial_) {}
    // Moving (a vector of records growing) keeps the value: only a copy starts afresh.
    RuntimeOnly(RuntimeOnly&& o) noexcept : value(std::move(o.value)), initial_(o.initial_) {}
    RuntimeOnly& operator=(const RuntimeOnly& o) {
        value = o.value;
        return *this;
    }
    RuntimeOnly& operator=(RuntimeOnly&& o) noexcept {
        value = std::move(o.value);
        return *this;
    }
    RuntimeOnly& operator=(T v) {
        value = v;
        return *this;
    }
    operator T&() { return value; }
    operator const T&() const { return value; }
    T operator->() const requires std::is_pointer_v<T> { return value; }

private:
    T initial_{};
};

}  // namespace engine
