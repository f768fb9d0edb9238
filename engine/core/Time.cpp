/*
 * Reads the current engine's time state afresh on each call. During a fixed step the plain delta
 * and time switch to their fixed counterparts, so the same game code works in either phase; the
 * unscaled values do not switch.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace dreeve {

namespace {
TimeState& T() { return Engine::Current().TimeData(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? kFixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0, so -1 pauses scaled time.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::frameCount() { return T().frameCount; }
double Time::realtimeSinceStartup() { return Engine::Current().RealTime(); }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace dreeve
