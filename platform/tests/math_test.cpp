// Math: the engine conventions the game depends on (Euler order, rounding, tolerance, matrices).
#include <gtest/gtest.h>

#include "plat/math.h"

namespace plat {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(MathTest, EulerAppliesZThenXThenYAndRoundTrips) {
  struct Row {
    Vec3 euler, in, out;
  };
  const Row rows[] = {
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      // z first, then x: x axis -> y (by z 90) -> z (by x 90)
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      // then y: z -> x
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToString(r.euler));
    Quat q = Quat::Euler(r.euler);
    ExpectNear(q * r.in, r.out);
    Vec3 back = q.eulerAngles();
    // Different angle triples can describe the same rotation, so the round trip compares the two
    // rotations and not the triples.
    Quat again = Quat::Euler(back);
    EXPECT_LT(Quat::Angle(q, again), 1e-2f);
  }
  ExpectNear(Quat::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
  // Angles come back as non-negative degrees, so -90 reads as 270.
  ExpectNear(Quat::Euler(0, 0, -90).eulerAngles(), {0, 0, 270}, 1e-3f);
  ExpectNear(Quat::AngleAxis(90, {0, 0, 1}) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST(MathTest, RoundToIntIsHalfToEven) {
  // Ties go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4.
  const std::pair<float, int> rows[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},  {-0.5f, 0},
                                        {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
  for (auto [in, want] : rows) EXPECT_EQ(Mathf::RoundToInt(in), want) << in;
}

TEST(MathTest, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // The tolerance grows with the values: 0.5 in a million is the same 5e-7 share that passes at
  // 1.0. Next to zero there is no such allowance, so 1e-6 already counts as different.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathTest, ClampsLerpsAndAngles) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  // With equal ends the fraction would divide by zero; the result is 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Repeat wraps a negative value up into the range, where fmod would keep -1. DeltaAngle takes
  // the short way round through 360, so 350 to 10 is +20 and not -340.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.25f), 0.25f);
  // Only 0.1 is left and the step is 0.25, so the move stops exactly on the target.
  EXPECT_EQ(Mathf::MoveTowards(0.9f, 1, 0.25f), 1);
}

TEST(MathTest, MatrixInverseUndoesTRS) {
  Matrix4x4 m = Matrix4x4::TRS({3, -4, 5}, Quat::Euler(30, 45, 60), {2, 0.5f, 1.5f});
  Matrix4x4 id = m * m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({1, 2, 3})), {1, 2, 3});
  // The rotation has determinant 1 and the translation adds nothing, which leaves the product of
  // the scales, 1.5.
  EXPECT_NEAR(m.determinant(), 2 * 0.5f * 1.5f, 1e-5f);
  // A zero scale on x leaves no inverse. The result has 0 on the y diagonal too, where inverting
  // just the usable axes would give 1.
  Matrix4x4 singular = Matrix4x4::TRS({}, Quat::identity(), {0, 1, 1});
  EXPECT_EQ(singular.inverse().at(0, 0), 0.0f);
  EXPECT_EQ(singular.inverse().at(1, 1), 0.0f);
}

TEST(MathTest, RectEdgesAndNegativeSizes) {
  // Spans x -10 to 10 and y -5 to 5, and both the low and the high edges count as inside.
  Rect r(-10, -5, 20, 10);
  EXPECT_TRUE(r.Contains({10, 5}));
  EXPECT_TRUE(r.Contains({-10, -5}));
  EXPECT_FALSE(r.Contains({10.01f, 0}));
  // A negative width runs leftwards from x, so 10 with -20 covers -10 to 10 and xMin is the lower
  // end.
  Rect flipped(10, 5, -20, -10);
  EXPECT_EQ(flipped.xMin(), -10);
  EXPECT_TRUE(flipped.Contains({0, 0}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
  EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(11, 0, 5, 5)));
}

TEST(MathTest, ZeroVectorsNormalizeToZero) {
  EXPECT_EQ(Vec3{}.normalized(), Vec3{});
  EXPECT_EQ(Vec2{}.normalized(), Vec2{});
  // A zero axis has no direction to turn about, so the rotation is the identity whatever the
  // angle.
  EXPECT_EQ(Quat::AngleAxis(45, {}), Quat::identity());
  ExpectNear(Vec3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
}

}  // namespace
}  // namespace plat
