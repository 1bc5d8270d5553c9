/*
 * Turns calls on handles into edits of pooled records. Calls go through the current world's
 * TweenSystem and, here or inside that system, through Resolve, which yields null once the serial,
 * generation or state no longer fits, so a stale handle changes nothing. Setters return the handle
 * itself for chaining. Tween settings are read when the system steps the record; sequence calls
 * also build a timeline from two cursors, `duration` (its end) and `lastStart` (where Join places
 * a tween).
 */
#include "engine/tween/tween_handle.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {
namespace {
// A handle only ever refers to the current world's system; one from an older world resolves to nothing.
TweenSystem* System() { return TweenSystem::Get(); }
}  // namespace

bool TweenHandle::IsActive() const {
    TweenSystem* s = System();
    return s && s->Resolve(*this);
}

void TweenHandle::Kill(bool complete) {
    // KillTween takes a bare slot index and checks no generation, so Resolve must come first: the
    // slot may already hold a newer tween.
    if (TweenSystem* s = System(); s && s->Resolve(*this)) s->KillTween(index_, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // The ease is read each time a value is applied, so a change midway shows from the next step.
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Resolve(*this)) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Resolve(*this)) {
            if (count == 0 || count < -1) {
                log::Warning("Tween loops must be -1 (endless) or at least 1; it plays once.");
                count = 1;
            }
            r->loops = count;
            r->loopType = type;
        }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Resolve(*this)) r->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Resolve(*this); r && !r->started) {
            // `delayLeft` is counted down by the tween's own step, while `delay` keeps the full
            // value that a sequence adds to the tween's length.
            float d = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
            r->delay = r->delayLeft = d;
        }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    // Begin reads this flag once to work out start and change, hence the refusal after the start.
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Resolve(*this); r && !r->started) r->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    if (TweenSystem* s = System())
        if (TweenRecord* r = s->Resolve(*this)) r->onComplete = std::move(callback);
    return *this;
}

bool SequenceHandle::IsActive() const {
    TweenSystem* s = System();
    return s && s->Resolve(*this);
}

void SequenceHandle::Kill(bool complete) {
    if (TweenSystem* s = System(); s && s->Resolve(*this)) s->KillSequence(index_, complete);
}

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    // With `duration` 2, appending a 1 s tween starts it at 2, sets `lastStart` to 2 and
    // `duration` to 3; a 0.5 s Join then also starts at 2 and leaves 3.
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) s->AddToSequence(*this, r->duration, tween, true);
    return *this;
}

SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) s->AddToSequence(*this, r->lastStart, tween, false);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atSeconds, TweenHandle tween) {
    // AddToSequence resolves both handles and turns a negative or non-finite time into 0.
    if (TweenSystem* s = System()) s->AddToSequence(*this, atSeconds, tween, false);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(TweenCallback callback) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) {
            // A callback has no length, so only `lastStart` moves; a following Join starts
            // together with it.
            r->lastStart = r->duration;
            s->AddCallbackToSequence(*r, r->duration, std::move(callback));
        }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, TweenCallback callback) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) {
            float at = std::isfinite(atSeconds) && atSeconds > 0.f ? atSeconds : 0.f;
            s->AddCallbackToSequence(*r, at, std::move(callback));
            // Playback is capped at `duration`, so a callback at 3 on a 2 s timeline must stretch
            // it to 3 to be reached.
            if (at > r->duration) r->duration = at;
        }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // `lastStart` stays put, so a Join after the gap still aligns with the item before it.
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this); r && std::isfinite(seconds) && seconds > 0.f) r->duration += seconds;
    return *this;
}

SequenceHandle& SequenceHandle::SetTarget(Object* owner) {
    // A null owner clears the target, and the next added tween that has one supplies it again.
    if (TweenSystem* s = System())
        if (s->Resolve(*this)) s->SetSequenceTarget(index_, owner);
    return *this;
}

SequenceHandle& SequenceHandle::SetLoops(int count) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) {
            if (count == 0 || count < -1) {
                log::Warning("Sequence loops must be -1 (endless) or at least 1; it plays once.");
                count = 1;
            }
            r->loops = count;
        }
    return *this;
}

SequenceHandle& SequenceHandle::SetUpdate(bool unscaled) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) r->unscaled = unscaled;
    return *this;
}

SequenceHandle& SequenceHandle::SetDelay(float seconds) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this); r && !r->started)
            r->delayLeft = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(TweenCallback callback) {
    if (TweenSystem* s = System())
        if (SequenceRecord* r = s->Resolve(*this)) r->onComplete = std::move(callback);
    return *this;
}

float SequenceHandle::Duration() const {
    TweenSystem* s = System();
    // Leaves out the sequence's own delay and its loop count; an ended sequence reads 0.
    const SequenceRecord* r = s ? s->Resolve(*this) : nullptr;
    return r ? r->duration : 0.f;
}

}  // namespace engine
