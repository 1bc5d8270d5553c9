#pragma once
// An authored timeline of screen effects and named events, played by PlayFeedbacks():
//
//   auto* fb = gate->AddComponent<FeedbackPlayer>();   // after the components its events call
//   fb->unscaled = true;                               // keeps going after an event stops time
//   fb->AddCameraZoom(0.f, 2.f, 0.8f, Ease::InOutQuad)
//      .AddShake(0.f, 0.2f, 0.5f)
//      .AddFlash(0.6f, Color::White(), 0.3f)
//      .AddBloom(0.6f, 8.f, 0.4f)
//      .AddEvent(0.8f, "PauseGame")                    // an unknown name throws ContentError here
//      .AddEvent(1.0f, "LoadScene01");
//
// Effects take their start value when they begin (the camera's size then, not when authored). The
// player advances in its frame step on scaled or unscaled time; playing again restarts from 0.
#include <string>
#include <vector>

#include "engine/core/binding.hpp"
#include "engine/core/component.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class Camera;

enum class FeedbackKind { CameraZoom, CameraMove, CameraShake, Flash, Bloom, Event };

struct FeedbackEffect {
    FeedbackKind kind = FeedbackKind::Event;
    float time = 0.f;      // start on the timeline, seconds
    float duration = 0.f;  // 0: at once
    Ease ease = Ease::Linear;
    float value = 0.f;     // zoom: orthographic size; bloom: intensity; shake: amplitude
    float frequency = 0.f; // shake: oscillations per second
    Vec3 position{};       // camera move
    Color color{};         // flash
    OperationBinding operation;  // event
    // Run state
    float from[3] = {0, 0, 0};
    bool begun = false, done = false;
};

// Where the effects land; unset targets are taken from the render system when playing starts.
struct FeedbackTargets {
    Camera* camera = nullptr;
    float* bloomIntensity = nullptr;
    Color* flash = nullptr;
};

class FeedbackPlayer : public ComponentT<FeedbackPlayer> {
public:
    bool unscaled = false;
    FeedbackTargets targets;

    FeedbackPlayer& AddCameraZoom(float time, float orthographicSize, float duration, Ease ease = Ease::Linear);
    FeedbackPlayer& AddCameraMove(float time, Vec3 position, float duration, Ease ease = Ease::Linear);
    FeedbackPlayer& AddShake(float time, float amplitude, float duration, float frequency = 25.f);
    // A full-screen colour that fades to nothing over the duration.
    FeedbackPlayer& AddFlash(float time, Color color, float duration);
    FeedbackPlayer& AddBloom(float time, float intensity, float duration, Ease ease = Ease::Linear);
    FeedbackPlayer& AddEvent(float time, std::string operation, OperationArg arg = {});

    void PlayFeedbacks();
    void StopFeedbacks();
    bool IsPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }
    float totalDuration() const;
    const std::vector<FeedbackEffect>& effects() const { return effects_; }

    void Update() override;
    void OnDisable() override;

private:
    FeedbackPlayer& Add(FeedbackEffect e);
    void Run(FeedbackEffect& e, float t);
    // Takes the targets for this play; returns the names of those an authored effect needs but that
    // are missing (empty when everything is there).
    std::string Resolve();
    void Pass();  // brings every effect to the current elapsed time

    std::vector<FeedbackEffect> effects_;  // sorted by time
    // A copy of a playing player starts stopped, with its own targets.
    RuntimeOnly<FeedbackTargets> live_;
    RuntimeOnly<float> elapsed_ = 0.f;
    RuntimeOnly<bool> playing_ = false;
    RuntimeOnly<uint32_t> playCount_ = 0u;
    // Headless runs have no camera: the missing targets are reported once per player, not every play.
    RuntimeOnly<bool> warnedMissingTargets_ = false;
};

}  // namespace engine
