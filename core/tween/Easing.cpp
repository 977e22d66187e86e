// Easing functions of the tween library: Penner's equations in single precision. Only `linear`
// clamps its progress; the others rely on the driver's clamped progress.
#include <cmath>

#include "core/tween/Tween.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = kPi / 2.0f;
// Sets how far the back easings overshoot. With this value easeInBack dips about 10% of the
// distance below the start, near t = 0.42, and easeOutBack passes the end by the same share.
constexpr float kBack = 1.70158f;
// Each half of easeInOutBack covers only half the distance, so the larger factor is needed to keep
// its overshoot at about 10% of the whole.
constexpr float kBackInOut = 2.5949094f;  // 1.70158 * 1.525
constexpr float kElasticPeriod = 0.3f;
// A quarter period puts the sine at -1 where the elastic envelope is at full size, so the wave
// meets the start or end value there without a jump.
constexpr float kElasticPhase = 0.075f;  // period / 4

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float Pow2(float x) { return std::pow(2.0f, x); }

}  // namespace

float Tween::linear(float s, float e, float t) { return s + (e - s) * Clamp01(t); }

// Interpolates angles in degrees along the shorter way round. From 350 to 10 the difference is
// -340, so the first branch travels 360 - 350 + 10 = 20 and finishes at 370. The result is not
// wrapped back into 0..360.
float Tween::clerp(float s, float e, float t) {
  const float d = e - s;
  if (d < -180.0f) return s + (360.0f - s + e) * t;
  if (d > 180.0f) return s - (360.0f - e + s) * t;
  return s + d * t;
}

float Tween::spring(float s, float e, float t) {
  const float u = Clamp01(t);
  // The wobble is scaled by k squared, which shrinks to 0 at u = 1, so f ends at exactly 1. On the
  // way it overshoots: u = 0.5 gives f of about 1.36. Progress is clamped here too.
  const float k = 1.4f * (1.0f - u);
  const float f = (std::sin(kPi * u * (0.15f + 3.3f * u * u * u)) * (k * k) + u) * (1.0f + 1.1f * (1.0f - u));
  return s + (e - s) * f;
}

float Tween::easeInQuad(float s, float e, float t) { return (e - s) * t * t + s; }

float Tween::easeOutQuad(float s, float e, float t) { return -(e - s) * t * (t - 2.0f) + s; }

float Tween::easeInOutQuad(float s, float e, float t) {
  const float c = e - s;
  const float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u + s;
  // The second half restarts its parabola at w = 0, where the bracket is -1 and the result is the
  // midpoint. At t = 0.75, w is 0.5 and 87.5% of the distance is covered.
  const float w = u - 1.0f;
  return -c / 2.0f * (w * (w - 2.0f) - 1.0f) + s;
}

float Tween::easeInCubic(float s, float e, float t) { return (e - s) * t * t * t + s; }

float Tween::easeOutCubic(float s, float e, float t) {
  // Shifting progress to -1..0 runs the cubic backwards from the end: t = 0.5 gives u = -0.5 and
  // 0.875 of the distance.
  const float u = t - 1.0f;
  return (e - s) * (u * u * u + 1.0f) + s;
}

float Tween::easeParabola(float s, float e, float t) {
  const float u = 2.0f * t - 1.0f;
  // u runs from -1 to 1, so its square is 1 at both ends and 0 in the middle: the value is s at t
  // = 0, e at t = 0.5 and s again at t = 1.
  return e - (e - s) * u * u;
}

float Tween::easeInOutCubic(float s, float e, float t) {
  const float c = e - s;
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u * u + s;
  u -= 2.0f;
  return c / 2.0f * (u * u * u + 2.0f) + s;
}

float Tween::easeInQuart(float s, float e, float t) { return (e - s) * t * t * t * t + s; }

float Tween::easeOutQuart(float s, float e, float t) {
  const float u = t - 1.0f;
  // An even power loses the sign of u, hence the negated form, unlike the cubic and quintic
  // versions: t = 0.5 gives -(0.0625 - 1) = 0.9375 of the distance.
  return -(e - s) * (u * u * u * u - 1.0f) + s;
}

float Tween::easeInOutQuart(float s, float e, float t) {
  const float c = e - s;
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u * u * u + s;
  u -= 2.0f;
  return -c / 2.0f * (u * u * u * u - 2.0f) + s;
}

float Tween::easeInQuint(float s, float e, float t) { return (e - s) * t * t * t * t * t + s; }

float Tween::easeOutQuint(float s, float e, float t) {
  const float u = t - 1.0f;
  return (e - s) * (u * u * u * u * u + 1.0f) + s;
}

float Tween::easeInOutQuint(float s, float e, float t) {
  const float c = e - s;
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u * u * u * u + s;
  u -= 2.0f;
  return c / 2.0f * (u * u * u * u * u + 2.0f) + s;
}

float Tween::easeInSine(float s, float e, float t) {
  const float c = e - s;
  return -c * std::cos(t * kHalfPi) + c + s;
}

float Tween::easeOutSine(float s, float e, float t) { return (e - s) * std::sin(t * kHalfPi) + s; }

float Tween::easeInOutSine(float s, float e, float t) { return -(e - s) / 2.0f * (std::cos(kPi * t) - 1.0f) + s; }

// The power of two never reaches 0, so t = 0 gives a value 1/1024 of the distance past s, while t
// = 1 gives e.
float Tween::easeInExpo(float s, float e, float t) { return (e - s) * Pow2(10.0f * (t - 1.0f)) + s; }

// Mirror case of easeInExpo: exact at t = 0, and 1/1024 of the distance short of e at t = 1.
float Tween::easeOutExpo(float s, float e, float t) { return (e - s) * (1.0f - Pow2(-10.0f * t)) + s; }

float Tween::easeInOutExpo(float s, float e, float t) {
  const float c = e - s;
  const float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * Pow2(10.0f * (u - 1.0f)) + s;
  return c / 2.0f * (2.0f - Pow2(-10.0f * (u - 1.0f))) + s;
}

// Needs t within -1..1; beyond that the square root gets a negative argument and yields NaN.
float Tween::easeInCirc(float s, float e, float t) { return -(e - s) * (std::sqrt(1.0f - t * t) - 1.0f) + s; }

float Tween::easeOutCirc(float s, float e, float t) {
  const float u = t - 1.0f;
  return (e - s) * std::sqrt(1.0f - u * u) + s;
}

float Tween::easeInOutCirc(float s, float e, float t) {
  const float c = e - s;
  float u = t * 2.0f;
  if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + s;
  u -= 2.0f;
  return c / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + s;
}

float Tween::easeInBounce(float s, float e, float t) {
  const float c = e - s;
  // Plays the outgoing bounce backwards in time and subtracts it from the full distance, so the
  // bounce shapes are defined only in easeOutBounce.
  return c - easeOutBounce(0.0f, c, 1.0f - t) + s;
}

float Tween::easeOutBounce(float s, float e, float t) {
  const float c = e - s;
  float b;
  // Four parabolas share the factor 7.5625, which is 2.75 squared, so each one reaches exactly 1
  // where it meets the next. The added 0.75, 0.9375 and 0.984375 are the low points of ever
  // smaller rebounds.
  if (t < 1.0f / 2.75f) {
    b = 7.5625f * t * t;
  } else if (t < 2.0f / 2.75f) {
    const float u = t - 1.5f / 2.75f;
    b = 7.5625f * u * u + 0.75f;
  } else if (t < 2.5f / 2.75f) {
    const float u = t - 2.25f / 2.75f;
    b = 7.5625f * u * u + 0.9375f;
  } else {
    const float u = t - 2.625f / 2.75f;
    b = 7.5625f * u * u + 0.984375f;
  }
  return c * b + s;
}

float Tween::easeInOutBounce(float s, float e, float t) {
  const float c = e - s;
  // Each half runs a complete bounce from 0 to c at double speed and half height; the second adds
  // c / 2 to continue from the midpoint.
  if (t < 0.5f) return easeInBounce(0.0f, c, t * 2.0f) * 0.5f + s;
  return easeOutBounce(0.0f, c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f + s;
}

float Tween::easeInBack(float s, float e, float t) { return (e - s) * t * t * ((kBack + 1.0f) * t - kBack) + s; }

float Tween::easeOutBack(float s, float e, float t) {
  const float u = t - 1.0f;
  return (e - s) * (u * u * ((kBack + 1.0f) * u + kBack) + 1.0f) + s;
}

float Tween::easeInOutBack(float s, float e, float t) {
  const float c = e - s;
  const float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut)) + s;
  const float w = u - 2.0f;
  return c / 2.0f * (w * w * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f) + s;
}

float Tween::punch(float amplitude, float value) {
  // The formula still leaves a small remainder at 1, so the end is pinned to make the shake stop
  // exactly at rest.
  if (value == 0.0f || value == 1.0f) return 0.0f;
  return amplitude * Pow2(-10.0f * value) * std::sin(value * kTwoPi / kElasticPeriod);
}

float Tween::easeInElastic(float s, float e, float t) {
  if (t == 0.0f) return s;
  if (t == 1.0f) return e;
  const float c = e - s;
  const float u = t - 1.0f;
  return -(c * Pow2(10.0f * u) * std::sin((u - kElasticPhase) * kTwoPi / kElasticPeriod)) + s;
}

float Tween::easeOutElastic(float s, float e, float t) {
  if (t == 0.0f) return s;
  // At t = 1 the decayed wave has not quite vanished, so the exact end value is returned instead.
  if (t == 1.0f) return e;
  const float c = e - s;
  return c * Pow2(-10.0f * t) * std::sin((t - kElasticPhase) * kTwoPi / kElasticPeriod) + c + s;
}

float Tween::easeInOutElastic(float s, float e, float t) {
  if (t == 0.0f) return s;
  const float c = e - s;
  const float v = t * 2.0f;
  if (v == 2.0f) return e;
  const float u = v - 1.0f;
  // At the midpoint u is 0 and the wave is -1, so both branches give s + c / 2 and join without a
  // step.
  const float wave = std::sin((u - kElasticPhase) * kTwoPi / kElasticPeriod);
  if (v < 1.0f) return -0.5f * (c * Pow2(10.0f * u) * wave) + s;
  return c * Pow2(-10.0f * u) * wave * 0.5f + c + s;
}
