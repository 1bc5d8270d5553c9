#pragma once
// Game clocks. Scaled time stands still at time scale 0; unscaled time follows the frames; the wall
// clock follows a real (or, in tests, a fake) clock and is independent of the frame steps.
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    static float timeScale();
    static void SetTimeScale(float scale);
    static float deltaTime();          // scaled frame time (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime();
    static float time();               // scaled seconds since start
    static float unscaledTime();
    static double realtimeSinceStartup();  // wall clock
    static float fixedDeltaTime();
    static uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

struct Clock {
    float timeScale = 1.f;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;  // a long frame is clamped so physics never runs more than 5 steps
    double fixedAccumulator = 0.0;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    std::function<double()> wallClock;  // seconds; tests install a fake
};

}  // namespace engine
