#include "engine/tween/tween_system.hpp"

#include <cmath>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

uint32_t g_nextSerial = 1;
// The live tween systems, told of every object's death (constant-initialised: objects may die during
// static destruction, after the last system).
constinit TweenSystem* g_firstSystem = nullptr;

bool TargetGone(const TweenRecord& r) { return r.hasTarget && !Registry::Get().Resolve(r.targetId); }
bool TargetGone(const SequenceRecord& s) { return s.hasTarget && !Registry::Get().Resolve(s.targetId); }

// Reads the start value when play begins, not at creation, so it reflects what earlier tweens left
// behind. With a start of 10, a relative end of 5 gives change 5 and end 15; an absolute end of 5
// gives change -5.
void Begin(TweenRecord& r) {
    r.started = true;
    r.access.object = r.target.Get();
    // The getter finds the requested end in its output (a shortest-way turn starts from it).
    float now[4] = {r.end[0], r.end[1], r.end[2], r.end[3]};
    r.get(r.access, now);
    for (int d = 0; d < r.dims; ++d) {
        r.start[d] = now[d];
        if (r.relative) {
            r.change[d] = r.end[d];  // the requested end is an offset until the start is known
            r.end[d] = now[d] + r.change[d];
        } else {
            r.change[d] = r.end[d] - now[d];
        }
    }
}

// Writes the value of loop k at progress f in [0, 1]. Only after Begin, with the target checked alive
// (TargetGone) just before: the accessor's object is the one Begin read from the target.
void Apply(TweenRecord& r, int k, float f) {
    bool back = r.loopType == LoopType::Yoyo && (k & 1);
    float e = Evaluate(r.ease, back ? 1.f - f : f);
    float base = r.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.f;
    // All four lanes, whatever the tween's size (the unused ones are zeros the setter never reads): a
    // fixed-size copy, where a loop over `dims` turns into a call.
    std::array<float, 4> v;
    if (base == 0.f && e == 1.f) {
        v = r.end;  // exact end, free of rounding
    } else {
        for (int d = 0; d < 4; ++d) v[d] = r.start[d] + r.change[d] * (base + e);
    }
    r.set(r.access, v.data());
}

// The final value is that of the last loop, which need not be r.end: a Yoyo tween with 2 loops
// finishes on loop 1, which runs back to the start value. An endless tween ends the loop it is in.
void ApplyEnd(TweenRecord& r) {
    int last = r.loops < 0 ? r.loopIndex : r.loops - 1;
    Apply(r, last, 1.f);
}

// The running records lie wherever the free list put them, so a pass over them would wait on memory at
// every record; it asks for the records twice this many places ahead while it steps the current one,
// and for what those records point to (the object a tween writes, a sequence's items) when they are
// this many places ahead and in the cache.
constexpr size_t kFetchAhead = 6;
void Fetch(const void* line) { __builtin_prefetch(line); }
// What a step writes: the line of the address and the next one, since a value sits some way into its
// object (a label's colour, a transform's scale) and objects are not aligned to lines.
void FetchWrites(const void* at) {
    if (!at) return;
    Fetch(at);
    Fetch(static_cast<const char*>(at) + 64);
}

float NestedLength(const TweenRecord& r) { return r.delay + r.duration * static_cast<float>(r.loops < 1 ? 1 : r.loops); }

}  // namespace

TweenSystem::TweenSystem() : serial_(g_nextSerial++) {
    SetCapacity(kChunk, 32);
    targeted_.reserve(8192);
    nextSystem_ = g_firstSystem;
    g_firstSystem = this;
    Registry::Get().SetDeathListener(&TweenSystem::NoteDeath);
}

void TweenSystem::NoteDeath(ObjectId id) {
    for (TweenSystem* sys = g_firstSystem; sys; sys = sys->nextSystem_)
        if (id.index < sys->targeted_.size() && sys->targeted_[id.index] != 0) sys->targetsDied_ = sys->checkTargets_ = true;
}

void TweenSystem::Track(ObjectId target, ObjectId owner, int delta) {
    auto count = [&](ObjectId id) {
        if (id.index == 0) return;  // none (slot 0 is never handed out)
        if (id.index >= targeted_.size()) targeted_.resize(size_t(id.index) + 1 + id.index / 2, 0);
        targeted_[id.index] += static_cast<uint32_t>(delta);
    };
    count(target);
    if (owner.index != target.index) count(owner);  // a tween of the object itself counts it once
    // Given an object already destroyed: the next update looks its targets up, and ends this one.
    if (delta > 0 && !Registry::Get().Resolve(target)) targetsDied_ = checkTargets_ = true;
}

TweenSystem::~TweenSystem() {
    for (TweenSystem** at = &g_firstSystem; *at; at = &(*at)->nextSystem_)
        if (*at == this) {
            *at = nextSystem_;
            break;
        }
}

// Adds the system to the current world on first use; without a world there is none, so callers
// must check for null.
TweenSystem* TweenSystem::Get() {
    if (TweenSystem* sys = CurrentModule<TweenSystem>()) return sys;
    return World::Exists() ? World::Current().AddModule(std::make_unique<TweenSystem>()) : nullptr;
}

void TweenSystem::SetCapacity(size_t tweens, size_t sequences) {
    while (tweenCapacity() < tweens) {
        uint32_t first = static_cast<uint32_t>(tweenCapacity());
        tweenChunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
        freeTweens_.AddRange(first, kChunk);
    }
    while (sequenceCapacity() < sequences) {
        uint32_t first = static_cast<uint32_t>(sequenceCapacity());
        sequenceChunks_.push_back(std::make_unique<SequenceRecord[]>(kChunk));
        for (uint32_t i = 0; i < kChunk; ++i) {
            sequence(first + i).items.reserve(8);
            sequence(first + i).callbacks.reserve(2);
        }
        freeSequences_.AddRange(first, kChunk);
    }
    runningTweens_.reserve(tweenCapacity());
    runningSequences_.reserve(sequenceCapacity());
}

uint32_t TweenSystem::AcquireTween() {
    if (freeTweens_.empty()) SetCapacity(tweenCapacity() + 1, 0);
    uint32_t i = freeTweens_.TakeLowest();
    ++liveTweens_;
    return i;
}

uint32_t TweenSystem::AcquireSequence() {
    if (freeSequences_.empty()) SetCapacity(0, sequenceCapacity() + 1);
    uint32_t i = freeSequences_.TakeLowest();
    ++liveSequences_;
    return i;
}

void TweenSystem::ReleaseTween(uint32_t i) {
    TweenRecord& r = tween(i);
    if (r.state == TweenState::Active) ++r.generation;
    if (r.hasTarget) Track(r.targetId, r.ownerId, -1);
    r.hasTarget = false;
    r.state = TweenState::Free;
    r.onComplete.Reset();
    r.target = nullptr;
    freeTweens_.Give(i);
    --liveTweens_;
}

void TweenSystem::ReleaseSequence(uint32_t i) {
    SequenceRecord& s = sequence(i);
    if (s.state == TweenState::Active) ++s.generation;
    for (SequenceItem& item : s.items)
        if (item.tween != UINT32_MAX) ReleaseTween(item.tween);
    s.items.clear();  // keeps its capacity for the next sequence in this slot
    s.callbacks.clear();
    if (s.hasTarget) Track(s.targetId, s.ownerId, -1);
    s.hasTarget = false;
    s.state = TweenState::Free;
    s.onComplete.Reset();
    s.target = nullptr;
    freeSequences_.Give(i);
    --liveSequences_;
}

TweenHandle TweenSystem::Create(const TweenSpec& spec) {
    if (!spec.get || !spec.set || spec.dims < 1 || spec.dims > 4) {
        log::Error("Tween not created: it has no value to drive.");
        return {};
    }
    if (!std::isfinite(spec.duration) || spec.duration < 0.f) {
        log::Warning("Tween duration is negative or not finite; it ends at once.");
    }
    uint32_t i = AcquireTween();
    TweenRecord& r = tween(i);
    r.state = TweenState::Active;
    r.target = spec.target;
    r.targetId = spec.target ? spec.target->Id() : ObjectId{};
    r.ownerId = spec.owner ? spec.owner->Id() : r.targetId;
    r.hasTarget = spec.target != nullptr;
    if (r.hasTarget) Track(r.targetId, r.ownerId, +1);
    r.access = spec.access;
    r.get = spec.get;
    r.set = spec.set;
    r.dims = spec.dims;
    r.end = spec.end;
    r.start = {};
    r.change = {};
    r.duration = std::isfinite(spec.duration) && spec.duration > 0.f ? spec.duration : 0.f;
    r.delay = r.delayLeft = r.elapsed = 0.f;
    r.loops = 1;
    r.loopIndex = 0;
    r.loopType = LoopType::Restart;
    r.ease = kDefaultEase;
    r.unscaled = false;
    r.relative = spec.relative;
    r.started = false;
    r.finishedInSequence = false;
    r.sequence = -1;
    runningTweens_.push_back({i, r.hasTarget ? r.targetId.index : 0, r.hasTarget ? r.ownerId.index : 0,
                              spec.writes ? spec.writes : spec.target});
    return TweenHandle(serial_, i, r.generation);
}

SequenceHandle TweenSystem::CreateSequence() {
    uint32_t i = AcquireSequence();
    SequenceRecord& s = sequence(i);
    s.state = TweenState::Active;
    s.target = nullptr;
    s.targetId = s.ownerId = {};
    s.hasTarget = false;
    s.duration = s.lastStart = s.delayLeft = s.elapsed = 0.f;
    s.loops = 1;
    s.loopIndex = 0;
    s.unscaled = false;
    s.started = false;
    runningSequences_.push_back({i, 0, 0, nullptr});
    return SequenceHandle(serial_, i, s.generation);
}

// The serial rejects handles of another system, the state rejects dead records, and the generation
// rejects a handle whose slot has since been reused.
TweenRecord* TweenSystem::Resolve(const TweenHandle& h) {
    if (h.system_ != serial_ || h.index_ >= tweenCapacity()) return nullptr;
    TweenRecord& r = tween(h.index_);
    return r.state == TweenState::Active && r.generation == h.generation_ ? &r : nullptr;
}

SequenceRecord* TweenSystem::Resolve(const SequenceHandle& h) {
    if (h.system_ != serial_ || h.index_ >= sequenceCapacity()) return nullptr;
    SequenceRecord& s = sequence(h.index_);
    return s.state == TweenState::Active && s.generation == h.generation_ ? &s : nullptr;
}

void TweenSystem::AddCallbackToSequence(SequenceRecord& s, float at, TweenCallback callback) {
    s.items.push_back(SequenceItem{at, UINT32_MAX, static_cast<uint32_t>(s.callbacks.size()), false});
    s.callbacks.push_back(std::move(callback));
}

void TweenSystem::AddToSequence(SequenceHandle seq, float at, TweenHandle th, bool advanceEnd) {
    SequenceRecord* s = Resolve(seq);
    TweenRecord* r = Resolve(th);
    if (!s) return;
    if (!r) {
        log::Warning("Sequence: the tween to add has already ended; it is left out.");
        return;
    }
    if (r->sequence >= 0 || r->started) {
        log::Warning("Sequence: a tween that already runs (or belongs to a sequence) cannot be added.");
        return;
    }
    if (r->loops < 0) {
        log::Warning("Sequence: an endless tween inside a sequence plays once.");
        r->loops = 1;
    }
    if (!std::isfinite(at) || at < 0.f) at = 0.f;
    r->sequence = static_cast<int32_t>(seq.index_);
    s->items.push_back(SequenceItem{at, th.index_, UINT32_MAX, false});
    float end = at + NestedLength(*r);
    if (advanceEnd) s->lastStart = at;
    if (end > s->duration) s->duration = end;
    if (!s->hasTarget && r->hasTarget) SetSequenceTarget(seq.index_, Registry::Get().Resolve(r->ownerId));
    // Both lists are searched from the back, where the tween just made and the sequence being built stand.
    Running* entry = FindRunning(runningSequences_, seq.index_);
    if (entry && !entry->writes)
        if (const Running* step = FindRunning(runningTweens_, th.index_)) entry->writes = step->writes;
}

TweenSystem::Running* TweenSystem::FindRunning(std::vector<Running>& list, uint32_t record) {
    for (size_t k = list.size(); k-- > 0;)
        if (list[k].record == record) return &list[k];
    return nullptr;
}

void TweenSystem::SetSequenceTarget(uint32_t i, Object* owner) {
    SequenceRecord& s = sequence(i);
    if (s.hasTarget) Track(s.targetId, s.ownerId, -1);
    s.target = owner;
    s.targetId = s.ownerId = owner ? owner->Id() : ObjectId{};
    s.hasTarget = owner != nullptr;
    if (s.hasTarget) Track(s.targetId, s.ownerId, +1);
    // Its entry in the running list learns the slot too; searched from the back, where a sequence
    // being built (the common case: it takes its first tween's target) stands.
    if (Running* entry = FindRunning(runningSequences_, i)) entry->target = entry->owner = s.hasTarget ? s.targetId.index : 0;
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    ObjectId id = target->Id();
    if (id.index >= targeted_.size() || targeted_[id.index] == 0) return 0;
    int n = 0;
    // By index: completion callbacks may start new tweens, which must not be visited here.
    size_t count = runningTweens_.size();
    for (size_t k = 0; k < count; ++k) {
        if (!runningTweens_[k].MayBe(id)) continue;
        uint32_t i = runningTweens_[k].record;
        TweenRecord& r = tween(i);
        if (r.state != TweenState::Active || r.sequence >= 0 || !r.hasTarget) continue;
        if (r.targetId == id || r.ownerId == id) {
            KillTween(i, complete);
            ++n;
        }
    }
    count = runningSequences_.size();
    for (size_t k = 0; k < count; ++k) {
        if (!runningSequences_[k].MayBe(id)) continue;
        uint32_t i = runningSequences_[k].record;
        SequenceRecord& s = sequence(i);
        if (s.state != TweenState::Active || !s.hasTarget) continue;
        if (s.targetId == id || s.ownerId == id) {
            KillSequence(i, complete);
            ++n;
        }
    }
    return n;
}

void TweenSystem::KillAll(bool complete) {
    size_t count = runningTweens_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = runningTweens_[k].record;
        if (tween(i).state == TweenState::Active && tween(i).sequence < 0) KillTween(i, complete);
    }
    count = runningSequences_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = runningSequences_[k].record;
        if (sequence(i).state == TweenState::Active) KillSequence(i, complete);
    }
}

void TweenSystem::KillTween(uint32_t i, bool complete) {
    TweenRecord& r = tween(i);
    if (r.state != TweenState::Active) return;
    if (complete && !TargetGone(r)) {
        // A tween still waiting out its delay has no start value or change yet, and a relative one
        // no final end.
        if (!r.started) Begin(r);
        ApplyEnd(r);
        FinishTween(i);
        return;
    }
    r.state = TweenState::Dead;
    ++r.generation;
}

void TweenSystem::KillSequence(uint32_t i, bool complete) {
    SequenceRecord& s = sequence(i);
    if (s.state != TweenState::Active) return;
    if (complete && !TargetGone(s)) {
        s.started = true;
        // False means the sequence was already ended on the way, so it must not be finished again.
        if (!RunSequenceTo(i, s.duration)) return;
        FinishSequence(i);
        return;
    }
    EndSequence(i);
}

void TweenSystem::EndSequence(uint32_t i) {
    SequenceRecord& s = sequence(i);
    s.state = TweenState::Dead;
    ++s.generation;
    for (const SequenceItem& item : s.items) {
        if (item.tween == UINT32_MAX) continue;
        TweenRecord& r = tween(item.tween);
        if (r.state == TweenState::Active) {
            r.state = TweenState::Dead;
            ++r.generation;
        }
    }
}

void TweenSystem::FinishTween(uint32_t i) {
    TweenRecord& r = tween(i);
    r.state = TweenState::Dead;
    ++r.generation;
    // Moved out first: the callback may kill or create tweens, and this slot is released later anyway.
    TweenCallback cb = std::move(r.onComplete);
    if (cb) cb();
}

void TweenSystem::FinishSequence(uint32_t i) {
    SequenceRecord& s = sequence(i);
    // Ended before the callback runs, so inside it the handle already reads inactive and killing
    // the sequence again does nothing.
    EndSequence(i);
    TweenCallback cb = std::move(s.onComplete);
    if (cb) cb();
}

void TweenSystem::UpdateTweens() { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    // Targets are looked up only in a pass after one of them died (or while one dies in it).
    checkTargets_ = targetsDied_;
    targetsDied_ = false;
    // One pass over each list steps what runs and keeps what still runs, so a record is read once a
    // frame. Tweens and sequences created by callbacks during this update are appended past the pass
    // and start on the next one; one killed by a callback after its own step is released next update.
    size_t count = runningTweens_.size();
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k) {
        if (k + 2 * kFetchAhead < count) {
            const TweenRecord& ahead = tween(runningTweens_[k + 2 * kFetchAhead].record);
            Fetch(&ahead);
            Fetch(&ahead.set);
        }
        // Half-way there: what its step writes.
        if (k + kFetchAhead < count) FetchWrites(runningTweens_[k + kFetchAhead].writes);
        const uint32_t i = runningTweens_[k].record;
        const TweenRecord& r = tween(i);
        if (r.sequence >= 0) continue;  // owned (and released) by its sequence
        if (r.state == TweenState::Active) StepTween(i, r.unscaled ? unscaledDelta : scaledDelta);
        if (r.state == TweenState::Active) runningTweens_[kept++] = runningTweens_[k];
        else if (r.state == TweenState::Dead) ReleaseTween(i);
    }
    runningTweens_.erase(runningTweens_.begin() + static_cast<std::ptrdiff_t>(kept),
                         runningTweens_.begin() + static_cast<std::ptrdiff_t>(count));
    count = runningSequences_.size();
    kept = 0;
    for (size_t k = 0; k < count; ++k) {
        if (k + 2 * kFetchAhead < count) Fetch(&sequence(runningSequences_[k + 2 * kFetchAhead].record));
        if (k + kFetchAhead < count) Fetch(sequence(runningSequences_[k + kFetchAhead].record).items.data());
        // Its items have arrived by half-way: the step it will drive next (its first one not played out)
        // is asked for, and what its steps write.
        if (k + kFetchAhead / 2 < count) {
            const Running& ahead = runningSequences_[k + kFetchAhead / 2];
            if (const TweenRecord* step = NextStep(sequence(ahead.record))) {
                Fetch(step);
                Fetch(&step->set);
            }
            FetchWrites(ahead.writes);
        }
        const uint32_t i = runningSequences_[k].record;
        const SequenceRecord& s = sequence(i);
        if (s.state == TweenState::Active) StepSequence(i, s.unscaled ? unscaledDelta : scaledDelta);
        if (s.state == TweenState::Active) runningSequences_[kept++] = runningSequences_[k];
        else if (s.state == TweenState::Dead) ReleaseSequence(i);
    }
    runningSequences_.erase(runningSequences_.begin() + static_cast<std::ptrdiff_t>(kept),
                            runningSequences_.begin() + static_cast<std::ptrdiff_t>(count));
}

const TweenRecord* TweenSystem::NextStep(const SequenceRecord& s) {
    for (const SequenceItem& item : s.items)
        if (item.tween != UINT32_MAX && !item.done) return &tween(item.tween);
    return nullptr;
}

void TweenSystem::StepTween(uint32_t i, float dt) {
    TweenRecord& r = tween(i);
    if (checkTargets_ && TargetGone(r)) {  // its target was destroyed: end without a word or a callback
        r.state = TweenState::Dead;
        ++r.generation;
        return;
    }
    if (!r.started) {
        if (r.delayLeft > 0.f) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0.f) return;
            dt = -r.delayLeft;
            r.delayLeft = 0.f;
        }
        Begin(r);
    }
    if (r.duration <= 0.f) {
        Apply(r, 0, 1.f);
        FinishTween(i);
        return;
    }
    r.elapsed += dt;
    // A long frame may finish several loops at once; each wrap keeps the remainder.
    while (r.elapsed >= r.duration) {
        if (r.loops >= 0 && r.loopIndex + 1 >= r.loops) {
            ApplyEnd(r);
            FinishTween(i);
            return;
        }
        r.elapsed -= r.duration;
        ++r.loopIndex;
    }
    Apply(r, r.loopIndex, r.elapsed / r.duration);
}

bool TweenSystem::DriveNested(uint32_t seq, uint32_t seqGeneration, uint32_t i, float localTime) {
    TweenRecord& r = tween(i);
    // A finished step stays as it ended until the sequence rewinds it (which clears the flag).
    if (r.state != TweenState::Active || r.finishedInSequence) return true;
    float t = localTime - r.delay;
    if (t < 0.f) return true;
    // The sequence checked its own target this step; a step on that same object needs no second look.
    const SequenceRecord& owner = sequence(seq);
    if (checkTargets_ && !(owner.hasTarget && r.targetId == owner.targetId) && TargetGone(r)) {
        r.state = TweenState::Dead;
        ++r.generation;
        return true;
    }
    if (!r.started) Begin(r);
    float total = r.duration * static_cast<float>(r.loops);
    if (t >= total) {
        r.finishedInSequence = true;
        ApplyEnd(r);
        if (r.onComplete) {
            ++callbacksRun_;
            r.onComplete();
            const SequenceRecord& s = sequence(seq);
            return s.state == TweenState::Active && s.generation == seqGeneration;
        }
        return true;
    }
    int k = static_cast<int>(t / r.duration);
    if (k >= r.loops) k = r.loops - 1;
    Apply(r, k, (t - static_cast<float>(k) * r.duration) / r.duration);
    return true;
}

// Brings every item of the sequence to time t of the current loop; false when a callback ended the
// sequence (or destroyed its target) on the way.
bool TweenSystem::RunSequenceTo(uint32_t i, float t) {
    SequenceRecord& s = sequence(i);
    uint32_t gen = s.generation;
    for (size_t k = 0; k < s.items.size(); ++k) {
        SequenceItem& item = s.items[k];
        const uint64_t callbacksBefore = callbacksRun_;
        if (item.tween != UINT32_MAX) {
            // A step that has played out stays at its end until a rewind: the item says so, and its
            // record (a cache line of its own) is not read again.
            if (item.done || t < item.at) continue;
            const uint32_t step = item.tween;
            if (!DriveNested(i, gen, step, t - item.at)) return false;
            // By index: a completion callback may have added to the sequence and moved its items.
            const TweenRecord& r = tween(step);
            s.items[k].done = r.finishedInSequence || r.state != TweenState::Active;
        } else if (!item.done && item.at <= t) {
            item.done = true;
            ++callbacksRun_;
            // Run from here: the callback may add to this sequence, which can move its lists (and the
            // item) while it runs. It goes back for the next loop if the sequence still runs.
            const uint32_t slot = item.callback;
            TweenCallback callback = std::move(s.callbacks[slot]);
            callback();
            if (s.state == TweenState::Active && s.generation == gen) s.callbacks[slot] = std::move(callback);
        }
        // Only a callback can end the sequence or destroy its target on the way.
        if (callbacksRun_ == callbacksBefore) continue;
        if (s.state != TweenState::Active || s.generation != gen) return false;
        if (TargetGone(s)) {
            EndSequence(i);
            return false;
        }
    }
    return true;
}

void TweenSystem::StepSequence(uint32_t i, float dt) {
    SequenceRecord& s = sequence(i);
    if (checkTargets_ && TargetGone(s)) {
        EndSequence(i);
        return;
    }
    if (!s.started) {
        if (s.delayLeft > 0.f) {
            s.delayLeft -= dt;
            if (s.delayLeft > 0.f) return;
            dt = -s.delayLeft;
            s.delayLeft = 0.f;
        }
        s.started = true;
    }
    s.elapsed += dt;
    for (int guard = 0; guard < 64; ++guard) {
        if (!RunSequenceTo(i, s.elapsed < s.duration ? s.elapsed : s.duration)) return;
        if (s.elapsed < s.duration) return;
        if ((s.loops >= 0 && s.loopIndex + 1 >= s.loops) || s.duration <= 0.f) {
            FinishSequence(i);
            return;
        }
        // Restart: rewind the tweens to their start values, latest first, and re-arm the callbacks.
        s.elapsed -= s.duration;
        ++s.loopIndex;
        for (size_t k = s.items.size(); k-- > 0;) {
            SequenceItem& item = s.items[k];
            item.done = false;
            if (item.tween == UINT32_MAX) continue;
            TweenRecord& r = tween(item.tween);
            if (r.state == TweenState::Active && r.started && !TargetGone(r)) Apply(r, 0, 0.f);
            r.finishedInSequence = false;
        }
    }
}

}  // namespace engine
