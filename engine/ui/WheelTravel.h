#pragma once
// The turn of a ten-segment prize wheel towards a drawn segment, shared by the lobby's daily wheel
// and the machines' bonus wheels. Until the draw is known the wheel turns freely one way; then it
// turns back by a set number of degrees plus the way to the segment, at a speed the wheel's curve
// gives by the fraction of the way still to go, and always rests exactly on the segment.
#include <cstdint>
#include <functional>

#include "plat/anim.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/transform.h"

namespace wheel {

inline constexpr int kSegments = 10;
inline constexpr float kSegmentAngle = 36;
inline constexpr float kHalfSegment = 18;
// Degrees per second of the free turn before the draw, and of the travel at speed factor 1.
inline constexpr float kFreeSpeed = 300 * 0.6f;
inline constexpr float kTravelSpeed = 500;
// The least speed factor of the travel, so a curve that reaches 0 cannot stop the wheel short of
// its segment.
inline constexpr float kMinSpeedFactor = 0.02f;

// The z rotation (degrees, 0 up to 360) at which segment k rests under the pointer.
float RestAngle(int segment);

struct Travel {
  plat::Ref<plat::Transform> wheel;
  plat::AnimCurve curve;  // speed factor by the remaining fraction of the way, 1 at the start
  float extraTurns = 7'200;
  // The drawn segment, or below 0 while the draw is still to come.
  std::function<int()> target;
  // True to end the travel at once on the segment; may be empty.
  std::function<bool()> skipped;
  // Called once the draw is known, as the travel begins; may be empty.
  std::function<void()> travelling;
};

// The free turn until the draw, then the travel; ends with the wheel at RestAngle(target).
// Awaited from the wheel's own routine (its owner's lifetime bounds the callbacks').
plat::Routine Turn(Travel travel);

}  // namespace wheel
