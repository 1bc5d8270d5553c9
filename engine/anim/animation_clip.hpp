#pragma once
// An animation clip: a length, a loop flag, keyed tracks and timed events. Clips are authored once in
// content/ and shared (shared_ptr) by every animator that plays them; they hold no per-object state.
//
//   auto flip = std::make_shared<AnimationClip>("CardFlip", 0.3f, false);
//   flip->RotationKeys("", {{0.f, 90.f}, {0.3f, 0.f}}).ActiveKeys("Front", {{0.15f, true}})
//       .Event(0.3f, "OnFlipDone");
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/operations.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

enum class AnimationProperty { Sprite, LocalPosition, LocalScale, Rotation, Color, Active };

template <class T>
struct Keyframe {
    float time;
    T value;
};

// One property of one object of the animated tree, keyed over time. Positions, scales, angles and
// colours interpolate linearly between keys; sprites and active flags step (each key holds until the next).
struct AnimationTrack {
    std::string path;  // child names joined by '/'; empty for the animator's own object
    AnimationProperty property = AnimationProperty::LocalPosition;
    std::vector<float> times;                   // ascending
    std::vector<std::array<float, 4>> values;   // every property but Sprite
    std::vector<SpriteRef> sprites;             // Sprite

    // The key in effect at t (the last one at or before t; the first before it).
    int StepIndex(float t) const;
    // Interpolated value at t into out[0..3].
    void Sample(float t, float* out) const;
};

// A named operation called on the animator's object when the clip passes the time.
struct AnimationEvent {
    float time = 0.f;
    std::string operation;
    OperationArg arg;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Frames shown one after another, each for frameSeconds, from time 0.
    AnimationClip& SpriteFrames(std::string path, std::vector<SpriteRef> frames, float frameSeconds);
    AnimationClip& SpriteKeys(std::string path, std::vector<Keyframe<SpriteRef>> keys);
    AnimationClip& PositionKeys(std::string path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& ScaleKeys(std::string path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& RotationKeys(std::string path, std::vector<Keyframe<float>> keys);  // local z degrees
    AnimationClip& ColorKeys(std::string path, std::vector<Keyframe<Color>> keys);    // the SpriteRenderer's colour
    AnimationClip& ActiveKeys(std::string path, std::vector<Keyframe<bool>> keys);
    AnimationClip& Event(float time, std::string operation, OperationArg arg = {});

private:
    AnimationTrack& NewTrack(std::string path, AnimationProperty p, size_t keys);
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;  // kept sorted by time
};

}  // namespace engine
