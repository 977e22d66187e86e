#pragma once
// Frame time of the running engine. Each frame, in its first phase:
//   unscaledDeltaTime = the frame's real (or simulated) step,
//   deltaTime         = min(unscaledDeltaTime, maximumDeltaTime) * timeScale,
//   time += deltaTime, unscaledTime += unscaledDeltaTime, frameCount += 1.
// Before the first frame everything is 0 (timeScale 1). The engine resets all of it when it starts.

namespace plat {

struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  // Same, in double precision (the clocks accumulate in double).
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  // Negative or non-finite values log an error and are ignored.
  static void setTimeScale(float scale);
  // Number of frames begun so far: 1 during the first Step.
  static int frameCount();
  // Upper bound of one frame's scaled step (the engine sets it from EngineConfig).
  static inline float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace plat
