#pragma once
// Plays an AnimatorController on its object: one layer, one current state at a time, no blending.
//
//   auto* anim = go->AddComponent<Animator>();   // after the components its events call
//   anim->SetController(controller);             // binds clip events: an unknown operation throws here
//   anim->Play("OpenGate");                      // no restart when "OpenGate" already plays
//   anim->Play("Flash", 0.f);                    // from the start, even when "Flash" already plays
//   anim->Restart();                             // the current state again from its start
//   anim->SetTrigger("OnHit");
//
// Each frame (step 7) the animator takes the transitions whose conditions hold, advances the state's
// clip by its frame time (scaled or unscaled) times speed, writes the keyed properties and calls the
// clip events it passed. Switching the component off pauses it with its state and pending triggers;
// switching its object off and on again restarts it from the default state with default parameters.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/binding.hpp"
#include "engine/core/component.hpp"
#include "engine/core/runtime_only.hpp"

namespace engine {

class SpriteRenderer;
class AnimationSystem;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public ComponentT<Animator> {
public:
    Animator() = default;
    // The copy shares the controller and takes the authored fields; bindings are redirected to the
    // copy's own components by the clone machinery, and the tracks are bound again when the copy wakes.

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.f;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Switches to the state unless it is the current one (a playing state is not restarted).
    void Play(std::string_view stateName);
    // Switches to the state at a normalized time, restarting it if it is the current one.
    void Play(std::string_view stateName, float normalizedTime);
    // Plays the current state again from its start (its exit hooks run, then its first events again):
    // a repeated hit flash or a second fade. Nothing without a current state.
    void Restart();

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Index-based access for callers that set a parameter every frame.
    int ParameterIndex(std::string_view name) const;
    void SetParameter(int index, float value);

    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    int currentState() const { return state_; }
    // Seconds in the current state divided by its clip length; keeps growing past 1 (loops count up).
    float normalizedTime() const;

    // A callback run whenever this animator leaves the named state.
    void OnStateExit(std::string_view stateName, std::function<void(Animator&)> callback);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One update with the frame time of its mode (called by AnimationSystem).
    void Step(float deltaSeconds);

private:
    friend class AnimationSystem;
    struct TrackBinding {
        Ref<GameObject> object;
        Ref<SpriteRenderer> renderer;
        int lastSprite = -1;
        int lastActive = -1;
    };
    struct ExitCallback {
        int state;
        std::function<void(Animator&)> fn;
    };
    // Registration with the animation system; never copied into a clone.
    struct Slot {
        AnimationSystem* system = nullptr;
        int index = -1;
    };

    void BindEvents();
    void BindTracks();
    void ResetToDefault();
    void EnterState(int state, float normalizedTime, bool runExitHooks);
    bool TakeTransition();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Sample();
    bool FireEvents(float from, float to);
    float ClipTime() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> params_;
    std::vector<OperationBinding> events_, exits_;     // flattened per state
    std::vector<int> eventOffset_, exitOffset_;       // state -> first binding (size states + 1)
    std::vector<ExitCallback> exitCallbacks_;
    int state_ = -1;
    // Bound to this object's children when it wakes; a copy binds its own.
    RuntimeOnly<std::vector<TrackBinding>> tracks_;
    RuntimeOnly<std::vector<int>> trackOffset_;
    RuntimeOnly<bool> tracksBound_ = false;
    RuntimeOnly<float> time_ = 0.f;          // seconds in the current state
    RuntimeOnly<float> eventCursor_ = -1.f;  // state time up to which events have fired (-1: none yet)
    RuntimeOnly<uint32_t> epoch_ = 0u;       // counts state changes, so a pass stops when an event switched state
    RuntimeOnly<bool> resetOnEnable_ = false;
    RuntimeOnly<Slot> slot_;
};

}  // namespace engine
