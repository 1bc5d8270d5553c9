/*
 * Keeps a list of timed effects and plays it against a running clock. PlayFeedbacks settles the
 * targets into live_, clears the run flags, zeroes the clock and makes a first Pass; from then on
 * Update advances the clock and calls Pass, which hands the effects to Run in time order. Run
 * writes through the raw pointers in live_, so camera, bloom and flash must outlive the play.
 * Playing ends when a pass finds every effect done, or through StopFeedbacks, which OnDisable also
 * calls.
 */
#include "engine/feedback/feedback_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
namespace {
// NaN, infinite and negative values become 0. A NaN time would break the ordering that Add
// searches by, and an infinite duration would never finish.
float Sanitize(float t) { return std::isfinite(t) && t > 0.f ? t : 0.f; }
}  // namespace

FeedbackPlayer& FeedbackPlayer::Add(FeedbackEffect e) {
    e.time = Sanitize(e.time);
    e.duration = Sanitize(e.duration);
    // upper_bound places a new effect after those with an equal time, so ties run in the order
    // they were added: adding 0, 0.6, 0 puts the third between the first two.
    auto at = std::upper_bound(effects_.begin(), effects_.end(), e.time,
                               [](float t, const FeedbackEffect& x) { return t < x.time; });
    effects_.insert(at, std::move(e));
    return *this;
}

namespace {
FeedbackEffect Timed(FeedbackKind kind, float time, float duration, Ease ease = Ease::Linear) {
    FeedbackEffect e;
    e.kind = kind;
    e.time = time;
    e.duration = duration;
    e.ease = ease;
    return e;
}
}  // namespace

FeedbackPlayer& FeedbackPlayer::AddCameraZoom(float time, float size, float duration, Ease ease) {
    FeedbackEffect e = Timed(FeedbackKind::CameraZoom, time, duration, ease);
    e.value = size;
    return Add(std::move(e));
}

FeedbackPlayer& FeedbackPlayer::AddCameraMove(float time, Vec3 position, float duration, Ease ease) {
    FeedbackEffect e = Timed(FeedbackKind::CameraMove, time, duration, ease);
    e.position = position;
    return Add(std::move(e));
}

FeedbackPlayer& FeedbackPlayer::AddShake(float time, float amplitude, float duration, float frequency) {
    FeedbackEffect e = Timed(FeedbackKind::CameraShake, time, duration);
    e.value = amplitude;
    e.frequency = frequency;
    return Add(std::move(e));
}

FeedbackPlayer& FeedbackPlayer::AddFlash(float time, Color color, float duration) {
    FeedbackEffect e = Timed(FeedbackKind::Flash, time, duration);
    e.color = color;
    return Add(std::move(e));
}

FeedbackPlayer& FeedbackPlayer::AddBloom(float time, float intensity, float duration, Ease ease) {
    FeedbackEffect e = Timed(FeedbackKind::Bloom, time, duration, ease);
    e.value = intensity;
    return Add(std::move(e));
}

FeedbackPlayer& FeedbackPlayer::AddEvent(float time, std::string operation, OperationArg arg) {
    FeedbackEffect e = Timed(FeedbackKind::Event, time, 0.f);
    // Binding comes before Add, so a throw leaves the timeline unchanged.
    e.operation = OperationBinding::Bind(gameObject(), std::move(operation), std::move(arg));  // throws when unknown
    return Add(std::move(e));
}

float FeedbackPlayer::totalDuration() const {
    float end = 0.f;
    // The last effect to start need not be the last to end: one at 0 lasting 2 outlasts one at 1
    // lasting 0.5, giving 2. An empty timeline gives 0.
    for (const FeedbackEffect& e : effects_) end = std::max(end, e.time + e.duration);
    return end;
}

std::string FeedbackPlayer::Resolve() {
    // Starting from the authored targets on each play means a fallback pointer taken for an
    // earlier play is not carried over.
    live_ = targets;
    RenderSystem* rs = (!live_.camera || !live_.bloomIntensity || !live_.flash) ? RenderSystem::Get() : nullptr;
    if (rs) {
        if (!live_.camera) live_.camera = &rs->camera();
        if (!live_.bloomIntensity) live_.bloomIntensity = &rs->bloomIntensity;
        if (!live_.flash) live_.flash = &rs->flash;
    }
    bool needCamera = false, needBloom = false, needFlash = false;
    for (const FeedbackEffect& e : effects_) {
        needCamera |= e.kind == FeedbackKind::CameraZoom || e.kind == FeedbackKind::CameraMove ||
                      e.kind == FeedbackKind::CameraShake;
        needBloom |= e.kind == FeedbackKind::Bloom;
        needFlash |= e.kind == FeedbackKind::Flash;
    }
    std::string missing;
    auto note = [&](bool absent, const char* what) {
        if (!absent) return;
        if (!missing.empty()) missing += ", ";
        missing += what;
    };
    note(needCamera && !live_.camera, "camera");
    note(needBloom && !live_.bloomIntensity, "bloom");
    note(needFlash && !live_.flash, "flash");
    return missing;
}

void FeedbackPlayer::PlayFeedbacks() {
    if (!isActiveAndEnabled()) {
        log::Warning("Feedback on '" + name() + "' not played: its object is inactive.");
        return;
    }
    // Resolve sits in the initializer so that it runs on every play, even once the warning has
    // been given.
    if (std::string missing = Resolve(); !missing.empty() && !warnedMissingTargets_) {
        warnedMissingTargets_ = true;
        log::Warning("Feedback on '" + name() + "': nothing to show it on (no " + missing +
                     "); the rest of it plays. Said once for this object.");
    }
    if (playing_ && live_.camera) live_.camera->shakeOffset = {};
    for (FeedbackEffect& e : effects_) e.begun = e.done = false;
    elapsed_ = 0.f;
    playing_ = true;
    // Lets a Pass that is still on the stack notice that an event restarted the player.
    ++playCount_;
    // Effects and events at time 0 happen at once, not a frame later.
    Pass();
}

void FeedbackPlayer::StopFeedbacks() {
    // Only the shake offset is undone; zoom, position, bloom and flash stay where they had got to.
    if (playing_ && live_.camera) live_.camera->shakeOffset = {};
    playing_ = false;
}

void FeedbackPlayer::OnDisable() { StopFeedbacks(); }

void FeedbackPlayer::Run(FeedbackEffect& e, float t) {
    if (e.done || t < e.time) return;
    // Progress from 0 to 1: an effect at 0.6 lasting 0.3 is at 0.5 when t is 0.75. A zero duration
    // goes straight to 1 without dividing, and a late frame is clamped so the effect still lands
    // on its end.
    float p = e.duration > 0.f ? std::min((t - e.time) / e.duration, 1.f) : 1.f;
    Camera* cam = live_.camera;
    // The start value is read once, on the first run. As effects run in time order, a zoom that
    // begins after another has ended starts from that one's final size, even if one long frame
    // covers both.
    if (!e.begun) {
        e.begun = true;
        if (e.kind == FeedbackKind::CameraZoom && cam) e.from[0] = cam->orthographicSize;
        if (e.kind == FeedbackKind::CameraMove && cam) {
            e.from[0] = cam->position.x;
            e.from[1] = cam->position.y;
            e.from[2] = cam->position.z;
        }
        if (e.kind == FeedbackKind::Bloom && live_.bloomIntensity) e.from[0] = *live_.bloomIntensity;
    }
    float k = Evaluate(e.ease, p);
    switch (e.kind) {
        case FeedbackKind::CameraZoom:
            // The end value is written exactly, so neither rounding nor the ease's last value can
            // leave the size slightly off.
            if (cam) cam->orthographicSize = p >= 1.f ? e.value : mathf::LerpUnclamped(e.from[0], e.value, k);
            break;
        case FeedbackKind::CameraMove:
            if (cam) cam->position = p >= 1.f ? e.position : mathf::Lerp(Vec3{e.from[0], e.from[1], e.from[2]}, e.position, k);
            break;
        case FeedbackKind::CameraShake:
            if (cam) {
                // A decaying wobble on two incommensurate phases: deterministic, so runs replay exactly.
                float s = t - e.time, a = e.value * (1.f - p), w = 2.f * mathf::kPi * e.frequency * s;
                // The amplitude fades linearly, so 0.2 is down to 0.1 halfway through. The final
                // run writes zero, leaving the camera without a leftover offset.
                cam->shakeOffset = p >= 1.f ? Vec2{} : Vec2{a * std::sin(w), a * std::cos(w * 1.37f)};
            }
            break;
        case FeedbackKind::Flash:
            // The colour's own alpha is scaled down: 0.8 becomes 0.6 a quarter of the way through
            // and 0 at the end.
            if (live_.flash) *live_.flash = e.color.WithAlpha(e.color.a * (1.f - p));
            break;
        case FeedbackKind::Bloom:
            if (live_.bloomIntensity) *live_.bloomIntensity = p >= 1.f ? e.value : mathf::LerpUnclamped(e.from[0], e.value, k);
            break;
        case FeedbackKind::Event:
            break;
    }
    if (p >= 1.f) e.done = true;
    // Called last, after done is set. If the event restarts the player, PlayFeedbacks clears the
    // flags, and setting done afterwards would mark the effect finished in the new play.
    if (e.kind == FeedbackKind::Event && e.done) e.operation.Call();
}

void FeedbackPlayer::Update() {
    if (!playing_) return;
    elapsed_ += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    Pass();
}

void FeedbackPlayer::Pass() {
    // playing_ alone can't reveal a restart, since it is true again by the time the event returns;
    // the changed count does.
    uint32_t play = playCount_;
    bool allDone = true;
    for (size_t i = 0; i < effects_.size(); ++i) {
        Run(effects_[i], elapsed_);
        // An event may restart, stop, switch off or destroy this player: the old pass ends there.
        if (play != playCount_ || !playing_ || !Alive()) return;
        allDone = allDone && effects_[i].done;
    }
    // With no effects allDone stays true, so an empty timeline stops in its first pass.
    if (allDone) playing_ = false;
}

}  // namespace engine
