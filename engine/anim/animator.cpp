/*
 * Plays the clips of a controller's states on an object tree. Binding turns event names and track
 * paths into flat lists laid out state by state, with offset tables marking where each state
 * begins. Step then works in a fixed order: advance the time, write the sampled pose, fire the
 * events passed, take at most one transition. States are entered through EnterState, and each call
 * raises epoch_, by which code further up the stack notices that a hook or event has switched the
 * state under it.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

const std::string kNoState;

GameObject* FindPath(GameObject* root, const std::string& path) {
    GameObject* g = root;
    size_t start = 0;
    // "Body/Arm" takes two FindChild steps. A missing child ends the walk with null, and an empty
    // path skips it and yields the root.
    while (g && start <= path.size() && !path.empty()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        g = g->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return g;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    BindEvents();
    tracksBound_ = false;
    // On an inactive object the path lookup waits for Awake or the first Step, whichever finds
    // tracksBound_ still false.
    if (gameObject() && gameObject()->activeInHierarchy()) BindTracks();
    ResetToDefault();
}

void Animator::BindEvents() {
    events_.clear();
    exits_.clear();
    eventOffset_.clear();
    exitOffset_.clear();
    if (!controller_) return;
    for (const AnimatorState& s : controller_->states()) {
        // State i owns the entries from offset i up to offset i + 1. Clips with 2, 0 and 3 events
        // give 0, 2, 2, 5; the last number is added after the loop, so the final state has an end
        // too.
        eventOffset_.push_back(static_cast<int>(events_.size()));
        exitOffset_.push_back(static_cast<int>(exits_.size()));
        // Throws ContentError for a name no component of this object declares.
        for (const AnimationEvent& e : s.clip->events()) events_.push_back(OperationBinding::Bind(gameObject(), e.operation, e.arg));
        for (const std::string& op : s.exitOperations) exits_.push_back(OperationBinding::Bind(gameObject(), op));
    }
    eventOffset_.push_back(static_cast<int>(events_.size()));
    exitOffset_.push_back(static_cast<int>(exits_.size()));
}

void Animator::BindTracks() {
    tracks_.clear();
    trackOffset_.clear();
    tracksBound_ = true;
    if (!controller_) return;
    for (const AnimatorState& s : controller_->states()) {
        trackOffset_.push_back(static_cast<int>(tracks_.size()));
        for (const AnimationTrack& t : s.clip->tracks()) {
            TrackBinding& b = tracks_.emplace_back();
            GameObject* target = FindPath(gameObject(), t.path);
            if (!target) {
                log::Warning("Animator on '" + gameObject()->name() + "': clip '" + s.clip->name() + "' animates '" +
                             t.path + "', which is not there; that track is skipped.");
                // The empty binding stays in place: Sample pairs tracks by position, and dropping
                // it would shift the later tracks onto the wrong objects.
                continue;
            }
            b.object = target;
            if (t.property == AnimationProperty::Sprite || t.property == AnimationProperty::Color) {
                b.renderer = target->GetComponent<SpriteRenderer>();
                if (!b.renderer)
                    log::Warning("Animator on '" + gameObject()->name() + "': '" + target->name() +
                                 "' has no sprite renderer for clip '" + s.clip->name() + "'.");
            }
        }
    }
    trackOffset_.push_back(static_cast<int>(tracks_.size()));
}

void Animator::ResetToDefault() {
    params_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) params_.push_back(p.defaultValue);
    // Runs no exit hooks: state_ is already -1, and a reset does not count as leaving a state.
    if (controller_->defaultState() >= 0) EnterState(controller_->defaultState(), 0.f, false);
}

void Animator::Awake() {
    if (!tracksBound_) BindTracks();
    if (controller_ && state_ < 0) ResetToDefault();
}

void Animator::OnEnable() {
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        ResetToDefault();
    }
    if (AnimationSystem* sys = AnimationSystem::Get()) sys->Register(this);
}

// Switching off only the component keeps state, time and parameters for when it comes back.
void Animator::OnDisable() {
    // Off with its object (not just the component): the next activation starts over.
    if (!gameObject()->activeInHierarchy()) resetOnEnable_ = true;
    if (slot_.system) slot_.system->Unregister(this);
}

void Animator::EnterState(int state, float normalizedTime, bool runExitHooks) {
    // Exit hooks may call Play; that nested call raises epoch_ further, and the check after the
    // hooks then gives up this older change.
    uint32_t epoch = ++epoch_;
    if (runExitHooks && state_ >= 0) {
        // Hooks run while state_ still names the old state, in the order behaviours, exit
        // operations, callbacks.
        const AnimatorState& old = controller_->states()[state_];
        for (auto& b : old.behaviours) b->OnStateExit(*this);
        for (int i = exitOffset_[state_]; i < exitOffset_[state_ + 1]; ++i) exits_[i].Call();
        for (auto& cb : exitCallbacks_)
            if (cb.state == state_) cb.fn(*this);
        if (epoch != epoch_ || !Alive()) return;  // a hook already switched to another state
    }
    state_ = state;
    const AnimatorState& s = controller_->states()[state];
    float len = s.clip->length();
    // Values above 1 are kept, so 1.5 on a 2 s clip starts at 3 s; negative or non-finite ones
    // start at 0.
    time_ = std::isfinite(normalizedTime) && normalizedTime > 0.f ? normalizedTime * len : 0.f;
    // Events fire after the cursor and up to the new time. Starting at -1 lets an event at 0 fire;
    // when starting midway, one exactly at the start point does not.
    eventCursor_ = time_ > 0.f ? time_.value : -1.f;
    for (auto& b : s.behaviours) b->OnStateEnter(*this);
}

void Animator::Play(std::string_view stateName) {
    if (!controller_) {
        log::Warning("Animator on '" + name() + "' has no controller; cannot play '" + std::string(stateName) + "'.");
        return;
    }
    int s = controller_->FindState(stateName);
    if (s < 0) {
        log::Warning("Animator on '" + name() + "' has no state '" + std::string(stateName) + "'.");
        return;
    }
    // Asking for the running state changes nothing, so this can be called each frame; the overload
    // with a time starts it over.
    if (s == state_) return;
    EnterState(s, 0.f, true);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        log::Warning("Animator on '" + name() + "' has no state '" + std::string(stateName) + "'.");
        return;
    }
    EnterState(s, normalizedTime, true);
}

void Animator::Restart() {
    if (!controller_ || state_ < 0) {
        log::Warning("Animator on '" + name() + "' has no current state to restart.");
        return;
    }
    EnterState(state_, 0.f, true);
}

int Animator::ParameterIndex(std::string_view n) const { return controller_ ? controller_->FindParameter(n) : -1; }

void Animator::SetParameter(int index, float value) {
    if (index >= 0 && index < static_cast<int>(params_.size())) params_[index] = value;
}

namespace {
// The word in what only goes into the warning. Parameters are floats in one list whatever their
// type, and the type is not compared. The -1 of a failed lookup is dropped by SetParameter.
int Lookup(const Animator& a, std::string_view n, const char* what) {
    int i = a.ParameterIndex(n);
    if (i < 0) log::Warning(std::string("Animator on '") + a.name() + "' has no " + what + " parameter '" + std::string(n) + "'.");
    return i;
}
}  // namespace

void Animator::SetTrigger(std::string_view n) { SetParameter(Lookup(*this, n, "trigger"), 1.f); }
void Animator::ResetTrigger(std::string_view n) { SetParameter(Lookup(*this, n, "trigger"), 0.f); }
void Animator::SetBool(std::string_view n, bool v) { SetParameter(Lookup(*this, n, "bool"), v ? 1.f : 0.f); }
void Animator::SetFloat(std::string_view n, float v) { SetParameter(Lookup(*this, n, "float"), v); }
bool Animator::GetBool(std::string_view n) const {
    int i = Lookup(*this, n, "bool");
    return i >= 0 && i < static_cast<int>(params_.size()) && params_[i] > 0.5f;
}
float Animator::GetFloat(std::string_view n) const {
    int i = Lookup(*this, n, "float");
    return i >= 0 && i < static_cast<int>(params_.size()) ? params_[i] : 0.f;
}

const std::string& Animator::GetCurrentStateName() const {
    return state_ >= 0 ? controller_->states()[state_].name : kNoState;
}

bool Animator::IsInState(std::string_view n) const { return state_ >= 0 && controller_->states()[state_].name == n; }

float Animator::normalizedTime() const {
    if (state_ < 0) return 0.f;
    float len = controller_->states()[state_].clip->length();
    // Not wrapped for loops: 2.5 s into a 1 s clip is 2.5. A clip of no length counts as finished
    // at 1, so an exit time up to 1 is met at once.
    return len > 0.f ? time_ / len : 1.f;
}

void Animator::OnStateExit(std::string_view stateName, std::function<void(Animator&)> callback) {
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) throw ContentError("animator exit hook names an unknown state '" + std::string(stateName) + "'");
    exitCallbacks_.push_back({s, std::move(callback)});
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // Since the time keeps growing past the exit time, this stays met while the other conditions
    // are still pending.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
    for (const AnimatorCondition& c : t.conditions) {
        float v = params_[c.parameter];
        switch (c.mode) {
            case AnimatorConditionMode::If: if (!(v > 0.5f)) return false; break;
            case AnimatorConditionMode::IfNot: if (v > 0.5f) return false; break;
            case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
        }
    }
    return true;
}

bool Animator::TakeTransition() {
    auto take = [&](const AnimatorTransition& t) {
        // A trigger is used up by the transition it fires; others stay pending.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter] = 0.f;
        // Triggers are cleared before this call, so one that an exit hook sets again survives for
        // a later transition.
        EnterState(t.to, 0.f, true);
        return true;
    };
    // Any-state transitions come before the state's own, and the first match in list order wins.
    for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
        // Without this, a condition that stays true would restart the state it leads to on each
        // pass.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return take(t);
    }
    for (const AnimatorTransition& t : controller_->transitionsFrom(state_))
        if (ConditionsHold(t)) return take(t);
    return false;
}

float Animator::ClipTime() const {
    const AnimationClip& clip = *controller_->states()[state_].clip;
    float len = clip.length();
    if (len <= 0.f) return 0.f;
    // 2.5 s in a 1 s loop reads the clip at 0.5; time_ itself stays unwrapped for the events and
    // exit times.
    if (clip.loop()) return std::fmod(time_, len);
    return time_ < len ? time_.value : len;
}

void Animator::Sample() {
    // The offsets are empty until BindTracks has run for this controller.
    if (state_ < 0 || state_ + 1 >= static_cast<int>(trackOffset_.size())) return;
    const AnimationClip& clip = *controller_->states()[state_].clip;
    float t = ClipTime();
    int first = trackOffset_[state_];
    for (size_t k = 0; k < clip.tracks().size(); ++k) {
        const AnimationTrack& track = clip.tracks()[k];
        TrackBinding& b = tracks_[first + k];
        // Stepped tracks write only when their key changes; most frames they hold, and then neither the
        // object nor its renderer needs looking up.
        switch (track.property) {
            case AnimationProperty::Sprite: {
                int i = track.StepIndex(t);
                if (i == b.lastSprite) break;
                SpriteRenderer* r = b.object.Get() ? b.renderer.Get() : nullptr;
                if (r && i < static_cast<int>(track.sprites.size())) {
                    r->sprite = track.sprites[i];
                    b.lastSprite = i;
                }
                break;
            }
            case AnimationProperty::Active: {
                float v[4];
                track.Sample(t, v);
                int on = v[0] > 0.5f ? 1 : 0;
                if (on == b.lastActive) break;
                GameObject* g = b.object.Get();
                if (!g) break;
                b.lastActive = on;
                g->SetActive(on != 0);
                if (!isActiveAndEnabled()) return;  // it switched this animator's own object off
                break;
            }
            default: {
                GameObject* g = b.object.Get();
                if (!g) break;
                float v[4] = {0, 0, 0, 0};
                track.Sample(t, v);
                Transform& tr = g->transform();
                if (track.property == AnimationProperty::LocalPosition) tr.SetLocalPosition({v[0], v[1], v[2]});
                else if (track.property == AnimationProperty::LocalScale) tr.SetLocalScale({v[0], v[1], v[2]});
                else if (track.property == AnimationProperty::Rotation) {
                    // Only z is keyed; the other angles are read back and kept.
                    Rotation r = tr.localRotation();
                    r.z = v[0];
                    tr.SetLocalRotation(r);
                } else if (SpriteRenderer* r = b.renderer.Get()) {
                    r->color = {v[0], v[1], v[2], v[3]};
                }
            }
        }
    }
}

// Calls the events of the current state whose (looped) times lie in (from, to]; false when an event
// switched the object off, destroyed it or changed the state, so the rest of this pass is dropped.
bool Animator::FireEvents(float from, float to) {
    int first = eventOffset_[state_], last = eventOffset_[state_ + 1];
    if (first == last) return true;
    const AnimationClip& clip = *controller_->states()[state_].clip;
    const auto& events = clip.events();
    float len = clip.length();
    uint32_t epoch = epoch_;
    int cycles = 0, lastCycle = 0;
    if (clip.loop() && len > 0.f) {
        // Looped event times are unwrapped per cycle. On a 1 s clip, going from 0.9 to 2.3 checks
        // cycles 0 to 2, so an event at 0.5 fires once, at 1.5, and one at 0.95 fires twice, at
        // 0.95 and 1.95.
        cycles = from > 0.f ? static_cast<int>(from / len) : 0;
        lastCycle = static_cast<int>(to / len);
        if (lastCycle - cycles > 4) cycles = lastCycle - 4;  // a huge step fires at most a few loops' events
    } else if (to > len) {
        // A 0.3 s clip stepping from 0.28 to 0.32 fires an event at 0.3. The next step starts from
        // 0.32, beyond the clamped end, so the range is empty and the event does not repeat.
        to = len;
    }
    for (int c = cycles; c <= lastCycle; ++c) {
        float base = static_cast<float>(c) * len;
        for (int i = first; i < last; ++i) {
            float at = base + events[i - first].time;
            if (at > from && at <= to) {
                events_[i].Call();
                if (!Alive() || !isActiveAndEnabled() || epoch != epoch_) return false;
            }
        }
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    if (!tracksBound_) BindTracks();
    const AnimatorState& s = controller_->states()[state_];
    // The speeds multiply: 2 x 0.5 with a parameter of 1.5 gives 1.5, so a 0.02 s step adds 0.03
    // s.
    float rate = speed * s.speed * (s.speedParameter >= 0 ? params_[s.speedParameter] : 1.f);
    // A negative or NaN rate becomes 0: clips do not run backwards, but the pose, events and
    // transitions are still handled.
    if (!(rate > 0.f) || !std::isfinite(dt) || dt < 0.f) rate = 0.f;
    time_ += dt * rate;
    Sample();
    if (!isActiveAndEnabled()) return;
    float from = eventCursor_;
    // Moved before the events run: one that enters another state sets its own cursor, and writing
    // afterwards would overwrite it.
    eventCursor_ = time_;
    if (!FireEvents(from, time_)) return;
    // Shows the new state's first pose in this same pass; its events wait for the next Step.
    if (TakeTransition()) Sample();
}

}  // namespace engine
