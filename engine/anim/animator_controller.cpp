/*
 * Fills the tables of a clip state machine and turns names into indices while it is being built.
 * Parameters, states and transitions refer to one another by position in vectors that only grow,
 * so an index once returned stays valid. That fixes the order of calls: a parameter must exist
 * before a condition names it, and both states before a transition joins them. Unknown names,
 * duplicates and bad indices throw ContentError.
 */
#include "engine/anim/animator_controller.hpp"

#include "engine/core/operations.hpp"

namespace engine {

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float value) {
    // The search covers every parameter type, so a bool and a trigger cannot share a name. It must
    // run before the move below empties the string.
    if (FindParameter(name) >= 0) throw ContentError("animator parameter '" + name + "' is declared twice");
    parameters_.push_back({std::move(name), type, value});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float v) { return AddParameter(std::move(name), AnimatorParameterType::Float, v); }
int AnimatorController::AddBool(std::string name, bool v) { return AddParameter(std::move(name), AnimatorParameterType::Bool, v ? 1.f : 0.f); }
int AnimatorController::AddTrigger(std::string name) { return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0.f); }

// Both checks come before any change, so a rejected state leaves the controller as it was. The
// returned index is also the state's row in the transition table.
int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (FindState(name) >= 0) throw ContentError("animator state '" + name + "' is declared twice");
    if (!clip) throw ContentError("animator state '" + name + "' has no clip");
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    states_.push_back(std::move(s));
    // Keeps one transition list per state, so an index that passes CheckState is valid here too.
    fromState_.emplace_back();
    // Holds only for the first state; later ones leave the default alone, including one picked
    // with SetDefaultState.
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::CheckState(int index, const char* what) const {
    if (index < 0 || index >= static_cast<int>(states_.size()))
        throw ContentError(std::string("animator ") + what + ": no state with index " + std::to_string(index));
}

void AnimatorController::SetSpeedParameter(int stateIndex, std::string_view parameter) {
    CheckState(stateIndex, "speed parameter");
    int p = FindParameter(parameter);
    // The test for -1 comes first so that parameters_ is never indexed with it.
    if (p < 0 || parameters_[p].type != AnimatorParameterType::Float)
        throw ContentError("animator speed parameter '" + std::string(parameter) + "' is not a float parameter");
    states_[stateIndex].speedParameter = p;
}

void AnimatorController::AddBehaviour(int stateIndex, std::shared_ptr<StateMachineBehaviour> behaviour) {
    CheckState(stateIndex, "behaviour");
    // A null behaviour is dropped silently, while a bad index throws.
    if (behaviour) states_[stateIndex].behaviours.push_back(std::move(behaviour));
}

void AnimatorController::AddExitOperation(int stateIndex, std::string operation) {
    CheckState(stateIndex, "exit operation");
    states_[stateIndex].exitOperations.push_back(std::move(operation));
}

void AnimatorController::SetDefaultState(int stateIndex) {
    CheckState(stateIndex, "default state");
    defaultState_ = stateIndex;
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(int from, int to) {
    CheckState(from, "transition source");
    CheckState(to, "transition destination");
    auto& list = fromState_[from];
    list.push_back(AnimatorTransition{from, to});
    // The builder gets the list and a position, not a pointer to the transition, because a later
    // push_back may move the elements. The list itself sits inside fromState_, which AddState can
    // reallocate, so finish the chain before adding another state.
    return TransitionBuilder(*this, list, list.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(int to) {
    CheckState(to, "transition destination");
    anyState_.push_back(AnimatorTransition{-1, to});
    return TransitionBuilder(*this, anyState_, anyState_.size() - 1);
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Appends one condition per call and never replaces one: Greater("x", 1) followed by Less("x", 5)
// leaves two entries on the transition. An unknown name throws after the transition itself was
// added.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Add(std::string_view parameter,
                                                                                  AnimatorConditionMode mode,
                                                                                  float threshold) {
    int p = controller_.FindParameter(parameter);
    if (p < 0) throw ContentError("animator transition names an unknown parameter '" + std::string(parameter) + "'");
    list_[index_].conditions.push_back({p, mode, threshold});
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(std::string_view p) {
    return Add(p, AnimatorConditionMode::If, 0.f);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenNot(std::string_view p) {
    return Add(p, AnimatorConditionMode::IfNot, 0.f);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Greater(std::string_view p, float t) {
    return Add(p, AnimatorConditionMode::Greater, t);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Less(std::string_view p, float t) {
    return Add(p, AnimatorConditionMode::Less, t);
}
// Stored on the transition rather than as a condition, so a second call overwrites the first. With
// 0.5 the mark lies halfway through the source state's clip.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(float t) {
    list_[index_].hasExitTime = true;
    list_[index_].exitTime = t;
    return *this;
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(bool on) {
    list_[index_].canTransitionToSelf = on;
    return *this;
}

}  // namespace engine
