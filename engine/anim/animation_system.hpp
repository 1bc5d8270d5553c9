#pragma once
// The animation module: advances every enabled animator of an active object at step 7 of the frame.
#include <cstddef>
#include <vector>

#include "engine/core/module.hpp"

namespace engine {

class Animator;

class AnimationSystem : public EngineModule {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The current world's system; added to the world on first use when missing.
    static AnimationSystem* Get();

    void UpdateAnimators() override;
    void Advance(float scaledDelta, float unscaledDelta);
    size_t animatorCount() const { return animators_.size() - holes_; }

    void Register(Animator* a);
    void Unregister(Animator* a);

private:
    void Compact();
    std::vector<Animator*> animators_;
    size_t holes_ = 0;
    bool iterating_ = false;
};

}  // namespace engine
