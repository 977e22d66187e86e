// Easing curves: values of the normalised curve f at a few points, checked over the range 2..6
// (ease(2, 6, t) = 2 + 4 f(t)) so that start and change are both exercised.
#include <gtest/gtest.h>

#include "core/tween/Tween.h"

namespace {

// The three values are those of the normalised f, not eased results, so a new row can be filled in
// without regard to the range; the loop below does the scaling.
struct Curve {
  const char* name;
  Tween::EasingFunction fn;
  float at0, atHalf, at1;
};

TEST(TweenEasing, ValuesAtStartMiddleAndEnd) {
  // One point is not enough to tell the curves apart. For example, easeParabola reaches 1 at half
  // time and is back at 0 at the end, while easeOutBack already stands above 1 at half time and
  // then settles on 1.
  const Curve curves[] = {
      {"linear", &Tween::linear, 0, 0.5f, 1},
      {"spring", &Tween::spring, 0, 1.3621014f, 1},
      {"easeInQuad", &Tween::easeInQuad, 0, 0.25f, 1},
      {"easeOutQuad", &Tween::easeOutQuad, 0, 0.75f, 1},
      {"easeInOutQuad", &Tween::easeInOutQuad, 0, 0.5f, 1},
      {"easeInCubic", &Tween::easeInCubic, 0, 0.125f, 1},
      {"easeOutCubic", &Tween::easeOutCubic, 0, 0.875f, 1},
      {"easeParabola", &Tween::easeParabola, 0, 1, 0},
      {"easeInOutCubic", &Tween::easeInOutCubic, 0, 0.5f, 1},
      {"easeInQuart", &Tween::easeInQuart, 0, 0.0625f, 1},
      {"easeOutQuart", &Tween::easeOutQuart, 0, 0.9375f, 1},
      {"easeInOutQuart", &Tween::easeInOutQuart, 0, 0.5f, 1},
      {"easeInQuint", &Tween::easeInQuint, 0, 0.03125f, 1},
      {"easeOutQuint", &Tween::easeOutQuint, 0, 0.96875f, 1},
      {"easeInOutQuint", &Tween::easeInOutQuint, 0, 0.5f, 1},
      {"easeInSine", &Tween::easeInSine, 0, 0.29289322f, 1},
      {"easeOutSine", &Tween::easeOutSine, 0, 0.70710678f, 1},
      {"easeInOutSine", &Tween::easeInOutSine, 0, 0.5f, 1},
      // The exponential curves have no guard at the ends: 2^-10 is left over.
      {"easeInExpo", &Tween::easeInExpo, 0.0009765625f, 0.03125f, 1},
      {"easeOutExpo", &Tween::easeOutExpo, 0, 0.96875f, 0.9990234f},
      {"easeInOutExpo", &Tween::easeInOutExpo, 0.00048828125f, 0.5f, 0.99951172f},
      {"easeInCirc", &Tween::easeInCirc, 0, 0.13397460f, 1},
      {"easeOutCirc", &Tween::easeOutCirc, 0, 0.86602540f, 1},
      {"easeInOutCirc", &Tween::easeInOutCirc, 0, 0.5f, 1},
      {"easeInBounce", &Tween::easeInBounce, 0, 0.234375f, 1},
      {"easeOutBounce", &Tween::easeOutBounce, 0, 0.765625f, 1},
      {"easeInOutBounce", &Tween::easeInOutBounce, 0, 0.5f, 1},
      {"easeInBack", &Tween::easeInBack, 0, -0.0876975f, 1},
      {"easeOutBack", &Tween::easeOutBack, 0, 1.0876975f, 1},
      {"easeInOutBack", &Tween::easeInOutBack, 0, 0.5f, 1},
      {"easeInElastic", &Tween::easeInElastic, 0, -0.015625f, 1},
      {"easeOutElastic", &Tween::easeOutElastic, 0, 1.015625f, 1},
      {"easeInOutElastic", &Tween::easeInOutElastic, 0, 0.5f, 1},
  };
  for (const Curve& c : curves) {
    SCOPED_TRACE(c.name);
    // The change is 4, so a tolerance of 2e-5 on the result is 5e-6 on f. The 2^-10 that
    // easeInExpo starts with becomes about 0.0039 here, far outside the tolerance, so the table
    // has to carry it.
    EXPECT_NEAR(c.fn(2, 6, 0.0f), 2 + 4 * c.at0, 2e-5f);
    // For easeInQuad f is 0.25 at half time, which gives 2 + 4 * 0.25 = 3.
    EXPECT_NEAR(c.fn(2, 6, 0.5f), 2 + 4 * c.atHalf, 2e-5f);
    EXPECT_NEAR(c.fn(2, 6, 1.0f), 2 + 4 * c.at1, 2e-5f);
  }
}

// The in-out curves all pass 0.5 at half time; a quarter either side tells their halves apart.
TEST(TweenEasing, InOutCurvesAtAQuarterAndThreeQuarters) {
  struct Quarters {
    const char* name;
    Tween::EasingFunction fn;
    float at1q, at3q;
  };
  // The two values of each row add up to 1, because the second half mirrors the first. Apart from
  // easeInOutBack, the first value is half of the matching ease-in curve at 0.5: easeInBounce has
  // 0.234375 there, which gives 0.1171875. Halving easeInBack would give about -0.0438 instead of
  // -0.0997, so that row cannot be derived this way.
  const Quarters curves[] = {
      {"easeInOutQuad", &Tween::easeInOutQuad, 0.125f, 0.875f},
      {"easeInOutCubic", &Tween::easeInOutCubic, 0.0625f, 0.9375f},
      {"easeInOutQuart", &Tween::easeInOutQuart, 0.03125f, 0.96875f},
      {"easeInOutQuint", &Tween::easeInOutQuint, 0.015625f, 0.984375f},
      {"easeInOutSine", &Tween::easeInOutSine, 0.14644661f, 0.85355339f},
      {"easeInOutCirc", &Tween::easeInOutCirc, 0.06698730f, 0.93301270f},
      {"easeInOutBounce", &Tween::easeInOutBounce, 0.1171875f, 0.8828125f},
      {"easeInOutBack", &Tween::easeInOutBack, -0.09968184f, 1.09968184f},
      {"easeInOutElastic", &Tween::easeInOutElastic, -0.0078125f, 1.0078125f},
  };
  for (const Quarters& c : curves) {
    SCOPED_TRACE(c.name);
    // Results may leave the range 2..6: easeInOutBack gives about 1.601 here and 6.399 at three
    // quarters.
    EXPECT_NEAR(c.fn(2, 6, 0.25f), 2 + 4 * c.at1q, 2e-5f);
    EXPECT_NEAR(c.fn(2, 6, 0.75f), 2 + 4 * c.at3q, 2e-5f);
  }
}

TEST(TweenEasing, OnlyLinearClampsAndAnglesTakeTheShortArc) {
  EXPECT_EQ(Tween::linear(0, 10, 1.5f), 10);
  EXPECT_EQ(Tween::linear(0, 10, -1), 0);
  EXPECT_EQ(Tween::easeInQuad(0, 10, 2), 40);  // no clamp: the driver clamps progress
  struct Arc {
    float s, e, t, expect;
  };
  // The result is not wrapped into one turn. From 350 to 10 the short way is +20, so half of it
  // gives 360 and not 0.
  const Arc arcs[] = {
      {350, 10, 0.5f, 360},  // across 0 upwards
      {10, 350, 0.5f, 0},    // across 0 downwards
      {10, 100, 0.5f, 55},   // plain
  };
  for (const Arc& a : arcs) EXPECT_FLOAT_EQ(Tween::clerp(a.s, a.e, a.t), a.expect) << a.s << " -> " << a.e;
}

// The first argument scales the result, so 3 gives about -0.081 at half time. Both ends are
// compared exactly, so even a tiny remainder there would fail.
TEST(TweenEasing, PunchIsZeroAtBothEnds) {
  EXPECT_EQ(Tween::punch(3, 0), 0);
  EXPECT_EQ(Tween::punch(3, 1), 0);
  EXPECT_NEAR(Tween::punch(3, 0.5f), 3 * -0.02706329f, 1e-6f);
}

}  // namespace
