/*
 * Keeps a flat list of enabled animators and steps them once per pass. Each animator stores its
 * own index in the list, so it can be removed without a search, and code that moves an entry must
 * update that index. A step can run events that add or remove animators, so during a pass removals
 * leave null holes and additions wait past the counted end.
 */
#include "engine/anim/animation_system.hpp"

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {
AnimationSystem::AnimationSystem() {
    animators_.reserve(512);
}

AnimationSystem::~AnimationSystem() {
    // An animator may outlive the system; with its slot cleared, its OnDisable no longer calls
    // into it.
    for (Animator* a : animators_)
        if (a) a->slot_.system = nullptr, a->slot_.index = -1;
}

AnimationSystem* AnimationSystem::Get() {
    if (AnimationSystem* sys = CurrentModule<AnimationSystem>()) return sys;
    return World::Exists() ? World::Current().AddModule(std::make_unique<AnimationSystem>()) : nullptr;
}

void AnimationSystem::Register(Animator* a) {
    if (a->slot_.system == this) return;
    a->slot_.system = this;
    a->slot_.index = static_cast<int>(animators_.size());
    animators_.push_back(a);
}

void AnimationSystem::Unregister(Animator* a) {
    if (a->slot_.system != this) return;
    size_t i = static_cast<size_t>(a->slot_.index);
    a->slot_.system = nullptr;
    a->slot_.index = -1;
    if (iterating_) {  // the pass in progress reads by index: leave a hole, closed after the pass
        animators_[i] = nullptr;
        ++holes_;
        return;
    }
    Animator* last = animators_.back();
    animators_[i] = last;
    // Removing index 1 of 5 moves entry 4 to 1. When a is itself the last, its cleared index must
    // stay -1.
    if (last && last != a) last->slot_.index = static_cast<int>(i);
    animators_.pop_back();
}

void AnimationSystem::UpdateAnimators() { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void AnimationSystem::Advance(float scaledDelta, float unscaledDelta) {
    iterating_ = true;
    // Animators switched on by an event during this pass start on the next frame.
    size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i])
            a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
    iterating_ = false;
    if (holes_) Compact();
}

void AnimationSystem::Compact() {
    size_t w = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        a->slot_.index = static_cast<int>(w);
        animators_[w++] = a;
    }
    animators_.resize(w);
    holes_ = 0;
}

}  // namespace engine
