/*
 * Moves the object out to a random point and back, cycle after cycle. Start fixes the centre,
 * ChooseTarget picks the far point and restarts the clock, and Update works out the position from
 * the elapsed time. Each target is measured from startPos, so the offsets do not add up.
 */
#include "core/ui/Wiggle.h"

#include <fmt/format.h>

#include "plat/log.h"
#include "plat/random.h"
#include "plat/time.h"
#include "plat/transform.h"

void Wiggle::Start() {
  // Written as a negation so that NaN is refused too; speed is a divisor in Update.
  if (!(speed > 0)) {
    plat::Log::Error(fmt::format("Wiggle.Start():: '{}': speed must be above 0 (is {}); the wobble is off",
                                 gameObject().name, speed));
    setEnabled(false);
    return;
  }
  startPos = transform().position();
  ChooseTarget();
}

void Wiggle::ChooseTarget() {
  // Drawn in the order x, y, z.
  const float rx = plat::Random::Range(-1.0f, 1.0f);
  const float ry = plat::Random::Range(-1.0f, 1.0f);
  const float rz = plat::Random::Range(-1.0f, 1.0f);
  toPos = startPos + plat::Vec3(rx * distance.x, ry * distance.y, rz * distance.z);
  timeStart = plat::Time::time();
}

void Wiggle::Update() {
  const float t = (plat::Time::time() - timeStart) / speed;
  const float a = curve.Evaluate(t);
  if (t > 1) {
    ChooseTarget();
    return;
  }
  if (t < 0.5f) {
    // Each half of the curve is stretched to a full leg: a value of 0.25 is halfway out, and 0.75
    // in the second half is halfway back.
    transform().setPosition(plat::Vec3::LerpUnclamped(startPos, toPos, plat::Mathf::Clamp01(2 * a)));
  } else {
    transform().setPosition(plat::Vec3::LerpUnclamped(toPos, startPos, plat::Mathf::Clamp01(2 * (a - 0.5f))));
  }
}
