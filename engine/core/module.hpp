#pragma once
// An engine module (physics, rendering, input, UI, tweens, animation, audio) plugs into the frame loop
// through these hooks. Modules are called in the order they were added, within each step.
namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void PlatformEvents() {}        // 1. platform events, UI pointer dispatch (any time scale)
    virtual void PhysicsStep(float) {}      // 3. once per fixed step, after FixedUpdate
    virtual void DispatchTriggers() {}      // 3. after each physics step
    virtual void UpdateTweens() {}          // 6.
    virtual void UpdateAnimators() {}       // 7.
    virtual void CameraFollow() {}          // 8.
    virtual void Render() {}                // 10.
    virtual void SceneUnloading() {}        // before a scene's objects are destroyed
};

}  // namespace engine
