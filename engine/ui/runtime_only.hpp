#pragma once
// A member that instantiate does not copy: the copy starts from a default value. Used for events
// (listeners added at run time belong to the original, as authored bindings are what copies keep)
// and for interaction state such as "pressed".
namespace engine {

template <class T>
class RuntimeOnly : public T {
public:
    RuntimeOnly() = default;
    RuntimeOnly(const RuntimeOnly&) : T() {}
    RuntimeOnly& operator=(const RuntimeOnly&) { return *this; }
    using T::operator=;
};

}  // namespace engine
