/*
 * Stores keyed tracks and timed events and works out a track's value at a given time. The chained
 * builder calls put keys in time order, then store each value as four floats, or as a sprite,
 * beside an ascending list of times; StepIndex searches those times and Sample blends the two keys
 * around t. Animators size their binding tables from a clip's tracks and events, so a clip has to
 * be finished before it is handed to one.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

// With keys at 0, 0.1 and 0.2, t = 0.15 finds the key at index 2 and returns 1. Of two keys at the
// same time the later one wins, which lets a track jump. An empty track also gives 0, so the size
// must be checked before indexing.
int AnimationTrack::StepIndex(float t) const {
    // upper_bound: the first key after t; the one before it is in effect.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    int i = static_cast<int>(it - times.begin()) - 1;
    return i < 0 ? 0 : i;
}

void AnimationTrack::Sample(float t, float* out) const {
    if (values.empty()) return;
    int i = StepIndex(t);
    const auto& a = values[i];
    // Before the first key StepIndex still gives 0, so the test t <= times[i] holds that key's
    // value; the blend below is unclamped and would run backwards past it.
    bool step = property == AnimationProperty::Active || i + 1 >= static_cast<int>(values.size()) || t <= times[i];
    if (step) {
        for (int d = 0; d < 4; ++d) out[d] = a[d];
        return;
    }
    const auto& b = values[i + 1];
    float span = times[i + 1] - times[i];
    // Keys of 90 at 0 s and 0 at 0.3 s give f = 1/3 and a value of 60 at t = 0.1.
    float f = span > 0.f ? (t - times[i]) / span : 1.f;
    for (int d = 0; d < 4; ++d) out[d] = mathf::LerpUnclamped(a[d], b[d], f);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    if (!std::isfinite(length_) || length_ < 0.f) {
        log::Warning("Animation clip '" + name_ + "' has an invalid length; it is treated as 0.");
        length_ = 0.f;
    }
}

AnimationTrack& AnimationClip::NewTrack(std::string path, AnimationProperty p, size_t keys) {
    // The reference is good only until the next track is added, since growing the vector can move
    // its elements.
    AnimationTrack& t = tracks_.emplace_back();
    t.path = std::move(path);
    t.property = p;
    t.times.reserve(keys);
    return t;
}

namespace {
// Keys must ascend for the binary search; authored data out of order is sorted with a warning.
template <class T>
void SortKeys(std::vector<Keyframe<T>>& keys, const std::string& clip) {
    auto byTime = [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        log::Warning("Animation clip '" + clip + "': keys out of time order were sorted.");
        // Stable, so keys sharing a time keep their authored order and a jump keeps its direction.
        std::stable_sort(keys.begin(), keys.end(), byTime);
    }
}
}  // namespace

AnimationClip& AnimationClip::SpriteFrames(std::string path, std::vector<SpriteRef> frames, float frameSeconds) {
    std::vector<Keyframe<SpriteRef>> keys;
    // Four frames of 0.1 s start at 0, 0.1, 0.2 and 0.3. The clip's length is not derived from
    // them: it must be 0.4 for the last frame to get its full turn.
    for (size_t i = 0; i < frames.size(); ++i) keys.push_back({static_cast<float>(i) * frameSeconds, frames[i]});
    return SpriteKeys(std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::SpriteKeys(std::string path, std::vector<Keyframe<SpriteRef>> keys) {
    SortKeys(keys, name_);
    AnimationTrack& t = NewTrack(std::move(path), AnimationProperty::Sprite, keys.size());
    for (auto& k : keys) {
        t.times.push_back(k.time);
        t.sprites.push_back(k.value);
    }
    return *this;
}

AnimationClip& AnimationClip::PositionKeys(std::string path, std::vector<Keyframe<Vec3>> keys) {
    SortKeys(keys, name_);
    AnimationTrack& t = NewTrack(std::move(path), AnimationProperty::LocalPosition, keys.size());
    for (auto& k : keys) {
        t.times.push_back(k.time);
        t.values.push_back({k.value.x, k.value.y, k.value.z, 0.f});
    }
    return *this;
}

AnimationClip& AnimationClip::ScaleKeys(std::string path, std::vector<Keyframe<Vec3>> keys) {
    PositionKeys(std::move(path), std::move(keys));
    tracks_.back().property = AnimationProperty::LocalScale;
    return *this;
}

AnimationClip& AnimationClip::RotationKeys(std::string path, std::vector<Keyframe<float>> keys) {
    SortKeys(keys, name_);
    AnimationTrack& t = NewTrack(std::move(path), AnimationProperty::Rotation, keys.size());
    for (auto& k : keys) {
        t.times.push_back(k.time);
        // Angles blend as plain numbers with no wrap: from 350 to 10 the turn passes through 180.
        t.values.push_back({k.value, 0.f, 0.f, 0.f});
    }
    return *this;
}

AnimationClip& AnimationClip::ColorKeys(std::string path, std::vector<Keyframe<Color>> keys) {
    SortKeys(keys, name_);
    AnimationTrack& t = NewTrack(std::move(path), AnimationProperty::Color, keys.size());
    for (auto& k : keys) {
        t.times.push_back(k.time);
        t.values.push_back({k.value.r, k.value.g, k.value.b, k.value.a});
    }
    return *this;
}

AnimationClip& AnimationClip::ActiveKeys(std::string path, std::vector<Keyframe<bool>> keys) {
    SortKeys(keys, name_);
    AnimationTrack& t = NewTrack(std::move(path), AnimationProperty::Active, keys.size());
    for (auto& k : keys) {
        t.times.push_back(k.time);
        // The first key also counts before its own time, so an object that should start switched
        // off needs a key at 0.
        t.values.push_back({k.value ? 1.f : 0.f, 0.f, 0.f, 0.f});
    }
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string operation, OperationArg arg) {
    if (!std::isfinite(time) || time < 0.f || time > length_) {
        log::Warning("Animation clip '" + name_ + "': event '" + operation + "' lies outside the clip; clamped.");
        time = std::isfinite(time) ? std::clamp(time, 0.f, length_) : 0.f;
    }
    AnimationEvent e{time, std::move(operation), std::move(arg)};
    // Lands after events of equal time, so those fire in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

}  // namespace engine
