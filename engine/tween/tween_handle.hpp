#pragma once
// Handles to running tweens and sequences. A handle is a weak reference into the tween system's pools
// (slot index plus generation): once its tween ends or is killed every call on it does nothing and
// IsActive() reads false, so keeping a handle around after the tween finished is always safe.
#include <cstdint>

#include "engine/tween/ease.hpp"
#include "engine/tween/tween_callback.hpp"

namespace engine {

class Object;

// How a looping tween begins its next loop.
//   Restart: from its start value again; Yoyo: back and forth;
//   Incremental: from where the last loop ended (a relative +360 degree turn keeps turning).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    // Ends the tween now. With complete, it jumps to its end value and runs its completion callback.
    void Kill(bool complete = false);

    TweenHandle& SetEase(Ease ease);
    // count loops in total (1 = play once); -1 loops forever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Unscaled tweens run on unscaled frame time, so they keep going at time scale 0.
    TweenHandle& SetUpdate(bool unscaled);
    // Seconds before the tween starts (and takes its start value), on the tween's own clock.
    TweenHandle& SetDelay(float seconds);
    // The end value is taken as an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& OnComplete(TweenCallback callback);

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    friend class SequenceHandle;
    TweenHandle(uint32_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    uint32_t system_ = 0, index_ = 0, generation_ = 0;
};

// A timeline of tweens and callbacks that plays as one. Tweens added to a sequence are driven by it
// (their own clock and delay setting are replaced by their place on the timeline).
class SequenceHandle {
public:
    SequenceHandle() = default;

    bool IsActive() const;
    void Kill(bool complete = false);

    // At the end of the timeline so far.
    SequenceHandle& Append(TweenHandle tween);
    // At the same start time as the item appended last.
    SequenceHandle& Join(TweenHandle tween);
    // At an absolute time of the timeline.
    SequenceHandle& Insert(float atSeconds, TweenHandle tween);
    SequenceHandle& AppendCallback(TweenCallback callback);
    SequenceHandle& InsertCallback(float atSeconds, TweenCallback callback);
    SequenceHandle& AppendInterval(float seconds);

    // The object the sequence belongs to: killed by target with it, silently ended when it is destroyed.
    // Without one, the sequence belongs to the target of the first tween added to it.
    SequenceHandle& SetTarget(Object* owner);
    SequenceHandle& SetLoops(int count);  // restart loops; -1 forever
    SequenceHandle& SetUpdate(bool unscaled);
    SequenceHandle& SetDelay(float seconds);
    SequenceHandle& OnComplete(TweenCallback callback);

    float Duration() const;  // one loop, in seconds
    bool operator==(const SequenceHandle&) const = default;

private:
    friend class TweenSystem;
    SequenceHandle(uint32_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    uint32_t system_ = 0, index_ = 0, generation_ = 0;
};

}  // namespace engine
