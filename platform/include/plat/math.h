/*
 * Provides small value types for game geometry plus scalar helpers, all held in public float
 * fields that copy freely and share no state. Mathf works on single numbers, and its Repeat and
 * Clamp underlie the angle and ping-pong helpers. Points and directions travel as vectors,
 * rotations as quaternions built from degrees, and TRS combines a position, a rotation and a scale
 * into a matrix that then maps points or directions. Short operations are defined inline here,
 * while the longer ones, such as Euler, TRS and the matrix inverse, are only declared. Operators
 * return new values, and only the compound assignments change their left operand.
 */
#pragma once
// Vectors, quaternions, colours, rects and 4x4 matrices in single precision, with the engine-style
// conventions the game is written against: left-handed, Y up, angles in degrees, Euler angles
// applied Z, then X, then Y. Equality is exact (deterministic); use Mathf::Approximately or
// Approximately(a, b) for tolerance.
#include <cmath>
#include <cstdint>
#include <string>

namespace plat {

struct Mathf {
  static constexpr float PI = 3.1415927f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 57.29578f;
  // The smallest positive denormal float, not a practical tolerance: adding it to an ordinary
  // value such as 1 changes nothing.
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = INFINITY;

  static float Abs(float v) { return std::fabs(v); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  // A NaN makes the comparison false, so b is returned: a NaN in a is dropped, a NaN in b comes
  // through. Max behaves the same way.
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Expects lo <= hi. A NaN fails both comparisons and is returned unchanged, so clamping does not
  // filter it out.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  // t is clamped to [0, 1].
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  // Values of t outside [0, 1] extrapolate: from 10 to 20 with t = 1.5 gives 25.
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  // Snaps to the target once it is within maxDelta, so a non-negative step cannot overshoot or
  // oscillate: towards 10 by 3, 2 becomes 5 and 9 becomes 10. A negative maxDelta moves away from
  // the target.
  static float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
  }
  // Here t is the fraction of the way and the first two arguments are the end values, unlike a
  // shader's smoothstep, which takes edges and a position. From 0 to 100 with t = 0.25 the eased
  // fraction is 0.15625, giving 15.625.
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // This cubic keeps 0 and 1 in place and has zero slope at both, so motion starts and stops
    // gently. It relies on the clamp above, since outside [0, 1] it would run away.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // Relative tolerance 1e-6 of the larger magnitude, with a floor near zero.
  static bool Approximately(float a, float b) { return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f); }
  // Round half to even, as the engine does (2.5 -> 2, 3.5 -> 4).
  static float Round(float v) { return std::nearbyint(v); }
  // Ties go to even under the default floating-point rounding mode, which nearbyint follows. As
  // with the two conversions below, the result must fit in an int, because casting NaN or an
  // out-of-range float is undefined.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  // The floor matters for negatives, since a bare cast truncates towards zero: -1.5 gives -2 here,
  // but a cast would give -1.
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float v, float p) { return std::pow(v, p); }
  // The trigonometric helpers take and return radians, unlike the rotation types below, so convert
  // degrees first: Sin(90 * Deg2Rad) is about 1.
  static float Sin(float r) { return std::sin(r); }
  static float Cos(float r) { return std::cos(r); }
  static float Tan(float r) { return std::tan(r); }
  // Input outside [-1, 1] gives NaN, here and in Acos. Clamp a dot product first, as rounding can
  // push it just past 1.
  static float Asin(float v) { return std::asin(v); }
  static float Acos(float v) { return std::acos(v); }
  static float Atan(float v) { return std::atan(v); }
  // Takes y before x and uses both signs to find the quadrant: Atan2(1, -1) is about 2.356
  // radians, or 135 degrees.
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  // v wrapped into [0, length).
  static float Repeat(float v, float length) { return Clamp(v - std::floor(v / length) * length, 0.0f, length); }
  // Folds a sawtooth of period 2 * length into a triangle wave between 0 and length. With length
  // 3, v = 4 gives 3 - |4 - 3| = 2 on the way down, and v = 7 wraps to 1 and gives 1. A zero
  // length yields NaN through the division in Repeat.
  static float PingPong(float v, float length) {
    v = Repeat(v, length * 2.0f);
    return length - Abs(v - length);
  }
  // Shortest difference between two angles in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    // Repeat brings the difference into one positive turn, and the upper half is then shifted
    // down. From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
};

// Declared early because Vec2 has a constructor taking a Vec3, whose own definition needs a
// complete Vec2.
struct Vec3;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  // Explicit, so that dropping z has to be written out at the call.
  explicit Vec2(const Vec3& v);

  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }
  static constexpr Vec2 up() { return {0, 1}; }
  static constexpr Vec2 right() { return {1, 0}; }

  // Avoids the square root; to compare distances, test this against the squared radius.
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec2 normalized() const;
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b);
  static Vec2 Lerp(Vec2 a, Vec2 b, float t);
  static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);

  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  Vec2& operator*=(float s) { return *this = *this * s; }
  bool operator==(const Vec2&) const = default;
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }

  Vec2 xy() const { return {x, y}; }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const;
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of operands sets the sign: right x up gives forward (0, 0, 1), and swapping them
  // gives back.
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static float Distance(Vec3 a, Vec3 b);
  static Vec3 Lerp(Vec3 a, Vec3 b, float t);
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  bool operator==(const Vec3&) const = default;
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
// Defined only here because it reads Vec3's fields, which need the complete type.
inline Vec2::Vec2(const Vec3& v) : x(v.x), y(v.y) {}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(const Vec4&) const = default;
};

bool Approximately(Vec2 a, Vec2 b);
bool Approximately(Vec3 a, Vec3 b);

struct Quat {
  // The defaults form the identity rotation; a quaternion of four zeros is not a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  // Degrees; z first, then x, then y.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  static Quat AngleAxis(float degrees, Vec3 axis);
  // This is the conjugate, which equals the inverse only for unit quaternions. Normalise first if
  // q may have drifted from length 1.
  static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
  // For unit quaternions, q and -q are the same rotation, so a result near -1 means nearly equal
  // orientations just as one near 1 does.
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Quat Nlerp(Quat a, Quat b, float t);
  static Quat Lerp(Quat a, Quat b, float t) { return Nlerp(a, b, t); }
  // Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);

  Quat normalized() const;
  // Degrees in [0, 360), the inverse of Euler.
  Vec3 eulerAngles() const;

  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  bool operator==(const Quat&) const = default;
};

struct Color {
  // Alpha defaults to 1, so a default Color is opaque black, not clear().
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // A slightly warm yellow rather than pure (1, 1, 0): in bytes it is 255, 235, 4.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // From 0..255 channels.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // The float divisor prevents integer division, which would turn every channel below 255 into
    // 0; 128 becomes about 0.502.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static Color Lerp(Color a, Color b, float t);

  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled along with the colour, so darkening this way also fades. None of these
  // operators clamp, and channels may leave [0, 1].
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // The corners are not sorted. An xmin of 10 and an xmax of 4 store x = 10 and width = -6, which
  // xMin() and xMax() still report as 4 and 10.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  // A negative size means the rect extends backwards from x or y. Use these four accessors rather
  // than the raw fields for bounds, so that min <= max holds.
  float xMin() const { return width >= 0 ? x : x + width; }
  float xMax() const { return width >= 0 ? x + width : x; }
  float yMin() const { return height >= 0 ? y : y + height; }
  float yMax() const { return height >= 0 ? y + height : y; }
  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 min() const { return {xMin(), yMin()}; }
  Vec2 max() const { return {xMax(), yMax()}; }
  // Edges included.
  bool Contains(Vec2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  // Strict comparisons, unlike Contains: rects spanning 0 to 10 and 10 to 20 only touch and do not
  // overlap.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Compares the stored fields, so the same area written with a negative width is not equal to its
  // positive form.
  bool operator==(const Rect&) const = default;
};

// Column vectors, m[column][row]: p' = M * p. TRS applies scale, then rotation, then translation.
struct Matrix4x4 {
  // Each inner brace is a column, not a row; a translation therefore sits in m[3], the last group.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vec3 pos, Quat rot, Vec3 scale);
  static Matrix4x4 Translate(Vec3 v) { return TRS(v, Quat::identity(), Vec3::one()); }

  // Takes the row first and swaps the indices for storage: at(0, 3) is m[3][0], the x translation.
  float& at(int row, int col) { return m[col][row]; }
  float at(int row, int col) const { return m[col][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;     // with projective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine
  Vec3 MultiplyVector(Vec3 v) const;    // no translation
  Vec4 operator*(Vec4 v) const;
  // General inverse; a singular matrix gives the zero matrix.
  Matrix4x4 inverse() const;
  float determinant() const;
  bool operator==(const Matrix4x4& o) const;
};

std::string ToString(Vec2 v);
std::string ToString(Vec3 v);
std::string ToString(Quat q);
std::string ToString(Color c);
std::string ToString(const Rect& r);

}  // namespace plat
