#pragma once
// A state machine of clips, shared by every animator that uses it (the per-object state lives in the
// Animator). Build it completely in content/ before handing it to an animator:
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddBool("isMoving");
//   c->AddTrigger("OnHit");
//   int idle = c->AddState("Idle", idleClip);   // the first state is the default
//   int walk = c->AddState("Walk", walkClip);
//   int hit = c->AddState("Hit", hitClip);
//   c->AddTransition(idle, walk).When("isMoving");
//   c->AddTransition(walk, idle).WhenNot("isMoving");
//   c->AddAnyStateTransition(hit).When("OnHit");
//   c->AddTransition(hit, idle).ExitTime(1.f);  // when the clip has played through
//
// Unknown parameter names throw ContentError while the controller is built.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"

namespace engine {

class Animator;

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.f;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalized time of the source state
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

// A hook placed on a state: told when an animator enters or leaves the state. Shared by all animators,
// so it keeps no per-object data of its own.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&) {}
    virtual void OnStateExit(Animator&) {}
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.f;
    int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    // Named operations of the animator's object called when the state is left (bound per animator).
    std::vector<std::string> exitOperations;
};

class AnimatorController {
public:
    class TransitionBuilder {
    public:
        TransitionBuilder& When(std::string_view parameter);     // bool true, or trigger set
        TransitionBuilder& WhenNot(std::string_view parameter);  // bool false
        TransitionBuilder& Greater(std::string_view parameter, float threshold);
        TransitionBuilder& Less(std::string_view parameter, float threshold);
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& CanTransitionToSelf(bool on = true);

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController& c, std::vector<AnimatorTransition>& list, size_t i)
            : controller_(c), list_(list), index_(i) {}
        TransitionBuilder& Add(std::string_view parameter, AnimatorConditionMode mode, float threshold);
        AnimatorController& controller_;
        std::vector<AnimatorTransition>& list_;
        size_t index_;
    };

    int AddFloat(std::string name, float defaultValue = 0.f);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);

    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.f);
    AnimatorState& state(int index) { return states_.at(index); }
    // Lets a float parameter scale the state's speed.
    void SetSpeedParameter(int stateIndex, std::string_view parameter);
    void AddBehaviour(int stateIndex, std::shared_ptr<StateMachineBehaviour> behaviour);
    void AddExitOperation(int stateIndex, std::string operation);
    void SetDefaultState(int stateIndex);

    TransitionBuilder AddTransition(int from, int to);
    TransitionBuilder AddAnyStateTransition(int to);

    int FindState(std::string_view name) const;      // -1 when unknown
    int FindParameter(std::string_view name) const;  // -1 when unknown
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    const std::vector<AnimatorTransition>& transitionsFrom(int state) const { return fromState_.at(state); }

private:
    int AddParameter(std::string name, AnimatorParameterType type, float value);
    void CheckState(int index, const char* what) const;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<std::vector<AnimatorTransition>> fromState_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = -1;
};

}  // namespace engine
