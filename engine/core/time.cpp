/*
 * Forwards clock reads and writes to the Clock of the current World, so no time state is kept
 * here.
 */
#include "engine/core/time.hpp"

#include "engine/core/world.hpp"

namespace engine {
namespace {
Clock& C() { return World::Current().clock(); }
}
float Time::timeScale() { return C().timeScale; }
// A negative scale is stored as 0, which stops scaled time.
void Time::SetTimeScale(float s) { C().timeScale = s < 0.f ? 0.f : s; }
float Time::deltaTime() { return C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
// Only the returned value is narrowed; the running total stays a double.
float Time::time() { return static_cast<float>(C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::realtimeSinceStartup() { return C().wallClock(); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
uint64_t Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
}  // namespace engine
