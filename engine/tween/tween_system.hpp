#pragma once
// The tween module: pools of tween and sequence records, advanced once per frame at step 6.
//
// Records live in fixed-size chunks that are never moved, so growing the pool allocates one chunk for
// many tweens and a callback may create or kill tweens while the pool is being updated. A record is
// addressed by index plus generation (see TweenHandle); killing bumps the generation at once, and the
// slot goes back to the free list when the update's pass over its list next comes to it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/free_slots.hpp"
#include "engine/core/module.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {

// What a value accessor receives: the target object (null for context-only targets such as the
// camera), an untyped context, a small parameter (an axis) and the user's typed accessors, if any.
struct TweenAccess {
    Object* object = nullptr;
    void* context = nullptr;
    int param = 0;
    void (*userGet)() = nullptr;
    void (*userSet)() = nullptr;
};
// Reads the current value into out; out holds the tween's requested end values when it is called.
using TweenGetFn = void (*)(const TweenAccess&, float* out);
using TweenSetFn = void (*)(const TweenAccess&, const float* in);

// Everything a factory decides about a new tween.
struct TweenSpec {
    Object* target = nullptr;  // held weakly; the tween ends silently when it is destroyed
    Object* owner = nullptr;   // the game object the target belongs to (kill by target matches either)
    TweenAccess access;
    TweenGetFn get = nullptr;
    TweenSetFn set = nullptr;
    int dims = 1;  // 1 to 4 floats
    std::array<float, 4> end{};
    float duration = 0.f;
    bool relative = false;
    // Where the setter writes, asked of the cache a few records ahead of the step (a hint only, never
    // read through); null: the target object. A transform's values lie past its game object's first
    // lines, so the transform tweens name the transform.
    const void* writes = nullptr;
};

enum class TweenState : uint8_t { Free, Active, Dead };

// Ordered by use and aligned to cache lines: an update reads the first line of every running record
// (its state and owning sequence), a step the first two lines and nothing else; the rest is read only
// when a tween starts, ends, is killed or is looked up by a handle.
struct alignas(64) TweenRecord {
    TweenState state = TweenState::Free;
    bool unscaled = false, started = false, finishedInSequence = false, hasTarget = false, relative = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    int32_t sequence = -1;  // index of the owning sequence, or -1 when it runs on its own
    int dims = 1;
    float duration = 0.f, delay = 0.f, delayLeft = 0.f, elapsed = 0.f;
    int loops = 1, loopIndex = 0;
    ObjectId targetId;
    std::array<float, 4> start{};
    // The second line: what a step writes the value through.
    TweenSetFn set = nullptr;
    TweenAccess access;
    std::array<float, 4> change{};
    // Cold.
    TweenCallback onComplete;
    std::array<float, 4> end{};
    ObjectId ownerId;
    Ref<Object> target;
    TweenGetFn get = nullptr;
    uint32_t generation = 1;
};
static_assert(offsetof(TweenRecord, change) + sizeof(TweenRecord::change) <= 128,
              "a tween's step reads two cache lines");
static_assert(sizeof(TweenRecord) <= 256, "a tween record takes four cache lines");

// Small, so a step's walk over its items reads one line; a callback item's callable is kept in the
// sequence's own list.
struct SequenceItem {
    float at = 0.f;
    uint32_t tween = UINT32_MAX;     // UINT32_MAX for a callback
    uint32_t callback = UINT32_MAX;  // index into SequenceRecord::callbacks, for a callback
    bool done = false;
};

// A step reads the first line (aligned to it) and the items; the rest is read when it is built, ends
// or is killed.
struct alignas(64) SequenceRecord {
    TweenState state = TweenState::Free;
    bool unscaled = false, started = false, hasTarget = false;
    uint32_t generation = 1;
    ObjectId targetId;
    std::vector<SequenceItem> items;
    float duration = 0.f, delayLeft = 0.f, elapsed = 0.f, lastStart = 0.f;
    int loops = 1, loopIndex = 0;
    // Cold.
    ObjectId ownerId;
    Ref<Object> target;
    TweenCallback onComplete;
    std::vector<TweenCallback> callbacks;  // of the callback items
};

class TweenSystem : public EngineModule {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current world's tween system; added to the world on first use when missing.
    static TweenSystem* Get();

    // Reserves room so that this many tweens and sequences run without allocating.
    void SetCapacity(size_t tweens, size_t sequences);
    size_t tweenCapacity() const { return tweenChunks_.size() * kChunk; }
    size_t sequenceCapacity() const { return sequenceChunks_.size() * kChunk; }
    size_t activeTweens() const { return liveTweens_; }
    size_t activeSequences() const { return liveSequences_; }

    void UpdateTweens() override;
    // One update with explicit frame times (UpdateTweens reads them from the clock).
    void Advance(float scaledDelta, float unscaledDelta);

    TweenHandle Create(const TweenSpec& spec);
    SequenceHandle CreateSequence();
    // Kills every tween and sequence whose target is the object (or, for a game object, one of its
    // components); returns how many.
    int Kill(const Object* target, bool complete);
    void KillAll(bool complete);

    // Used by the handles.
    TweenRecord* Resolve(const TweenHandle& h);
    SequenceRecord* Resolve(const SequenceHandle& h);
    void KillTween(uint32_t index, bool complete);
    void KillSequence(uint32_t index, bool complete);
    void AddToSequence(SequenceHandle seq, float at, TweenHandle tween, bool advanceEnd);
    void AddCallbackToSequence(SequenceRecord& s, float at, TweenCallback callback);
    void SetSequenceTarget(uint32_t index, Object* owner);
    TweenRecord& tween(uint32_t i) { return tweenChunks_[i / kChunk][i % kChunk]; }
    SequenceRecord& sequence(uint32_t i) { return sequenceChunks_[i / kChunk][i % kChunk]; }
    uint32_t serial() const { return serial_; }

private:
    static constexpr size_t kChunk = 256;

    uint32_t AcquireTween();
    uint32_t AcquireSequence();
    void ReleaseTween(uint32_t i);
    void ReleaseSequence(uint32_t i);
    void StepTween(uint32_t i, float dt);
    void StepSequence(uint32_t i, float dt);
    // The step a sequence drives next: its first one not played out (null when none is left).
    const TweenRecord* NextStep(const SequenceRecord& s);
    // Drives a sequence's tween to a time of its own (after its delay); false when it cut the sequence short.
    bool DriveNested(uint32_t seq, uint32_t seqGeneration, uint32_t i, float localTime);
    bool RunSequenceTo(uint32_t i, float t);
    void FinishTween(uint32_t i);
    void FinishSequence(uint32_t i);
    void EndSequence(uint32_t i);  // ends it and its tweens without callbacks
    // Counts a record's target and owner in (+1) or out (-1) of `targeted_`.
    void Track(ObjectId target, ObjectId owner, int delta);

    std::vector<std::unique_ptr<TweenRecord[]>> tweenChunks_;
    std::vector<std::unique_ptr<SequenceRecord[]>> sequenceChunks_;
    FreeSlots freeTweens_, freeSequences_;
    // A running record's slot with the object slots of its target and owner (0 for none), so that
    // killing by target reads this list and only the records that may match; and where its steps write
    // (a sequence: its first tween's), so the update asks for those lines while the record's own arrive.
    struct Running {
        uint32_t record = 0;
        uint32_t target = 0, owner = 0;
        const void* writes = nullptr;
        bool MayBe(ObjectId id) const { return target == id.index || owner == id.index; }
    };
    static Running* FindRunning(std::vector<Running>& list, uint32_t record);
    std::vector<Running> runningTweens_, runningSequences_;
    size_t liveTweens_ = 0, liveSequences_ = 0;
    // Per object slot (ObjectId::index), how many records have an object in that slot as target or
    // owner: killing by target (every enemy that leaves the field asks) looks through the running
    // records only when one may match.
    std::vector<uint32_t> targeted_;
    // Callbacks run by the stepping so far: a sequence re-checks itself only after one of them.
    uint64_t callbacksRun_ = 0;
    uint32_t serial_;
    // An object that a record targets (or is owned by) died since the last update began, or in this
    // one: only then does a step look its target up. A fight's frames destroy nothing (its objects go
    // back to their pools), so its steps skip a look-up of every target in the registry.
    bool targetsDied_ = false, checkTargets_ = false;
    TweenSystem* nextSystem_ = nullptr;
    static void NoteDeath(ObjectId id);
};

}  // namespace engine
