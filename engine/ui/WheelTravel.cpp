/*
 * Moves a wheel transform by polling callbacks between frames. Turn spins it freely while target()
 * is negative, then reads the target once, fixes the whole distance and unwinds it at the curve's
 * pace. Both a skip and the natural end leave the loop for the same final write of RestAngle.
 */
#include "engine/ui/WheelTravel.h"

#include <algorithm>
#include <cmath>

#include "plat/time.h"

namespace wheel {
namespace {

float ZRotation(const plat::Ref<plat::Transform>& t) { return t ? t->localEulerAngles().z : 0.0f; }
void SetZRotation(const plat::Ref<plat::Transform>& t, float z) {
  if (plat::Transform* w = t.get()) w->setLocalEulerAngles({0, 0, z});
}

}  // namespace

float RestAngle(int segment) {
  const float z = std::fmod(360 - (static_cast<float>(segment) * kSegmentAngle - kHalfSegment), 360.0f);
  return z < 0 ? z + 360 : z;
}

plat::Routine Turn(Travel travel) {
  while (travel.target() < 0) {
    co_await plat::NextFrame{};
    if (travel.target() < 0) SetZRotation(travel.wheel, ZRotation(travel.wheel) + plat::Time::deltaTime() * kFreeSpeed);
  }
  if (travel.travelling) travel.travelling();
  const int target = travel.target();
  const float a = static_cast<float>(target) * kSegmentAngle - kHalfSegment;
  float z = ZRotation(travel.wheel);
  // From 342 to segment 3 with 7200 extra: 90 + 342 + 7200 = 7632, and 342 - 7632 is 270 modulo
  // 360, which is RestAngle(3). Extra degrees that are no multiple of 360 would make the final
  // write jump.
  const float length = a + z + travel.extraTurns;
  float remaining = length;
  auto skipped = [&travel] { return travel.skipped && travel.skipped(); };
  float v = std::max(travel.curve.Evaluate(1.0f), kMinSpeedFactor);
  while (!skipped()) {
    co_await plat::NextFrame{};
    const float step = plat::Time::deltaTime() * kTravelSpeed * v;
    if (skipped() || remaining - step <= 0) break;
    remaining -= step;
    z -= step;
    SetZRotation(travel.wheel, z);
    v = std::max(travel.curve.Evaluate(remaining / length), kMinSpeedFactor);
  }
  // Whatever the frame times, the wheel rests exactly on the drawn segment.
  SetZRotation(travel.wheel, RestAngle(target));
}

}  // namespace wheel
