#pragma once

#include <cstdint>

namespace dreeve {

/// Frame time of the current engine. Scaled ("game") time follows `timeScale`; unscaled time is
/// real time as the frame loop reports it. Inside `FixedUpdate` and the physics step,
/// `deltaTime()` is the fixed step.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::int64_t frameCount();
  /// Real seconds since the engine started, from its real clock (the sum of frame times unless a
  /// clock was set on the engine).
  static double realtimeSinceStartup();
  static bool inFixedTimeStep();
};

/// What `Time` reads; owned by the Engine.
struct TimeState {
  double time = 0, unscaledTime = 0, fixedTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

}  // namespace dreeve
