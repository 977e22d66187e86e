/*
 * Does the arithmetic for vectors, quaternions, colours and 4x4 matrices, and formats them as
 * text. Matrices are stored by column, m[column][row], and act on column vectors, so in a product
 * the right-hand factor acts first; the same holds for quaternions. Building a rotation from
 * angles, reading the angles back and writing a rotation into a matrix all rely on the same signs
 * and the same axis order, so a change to one needs the others changed too. No state is kept
 * between calls.
 */
#include "plat/math.h"

#include <fmt/format.h>

#include <cstring>

namespace plat {

// ---- vectors ----

Vec2 Vec2::normalized() const {
  // A vector of length 1e-5 or less gives zero, since dividing by so small a length would mostly
  // magnify rounding error.
  float m = magnitude();
  return m > 1e-5f ? *this / m : Vec2{};
}
float Vec2::Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
  t = Mathf::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// Lands exactly on the target once it is within reach, so it never overshoots. From (0, 0) to (3,
// 4) with a step of 2, the distance is 5 and the result (1.2, 1.6). The test for 0 matters when
// maxDistance is negative: the first test then fails, and the division would be by zero.
Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
  Vec2 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

Vec3 Vec3::normalized() const {
  float m = magnitude();
  return m > 1e-5f ? *this / m : Vec3{};
}
float Vec3::Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// Goes past the ends when t is outside 0..1: from 0 to 10, t = 1.5 gives 15, where Lerp would stop
// at 10.
Vec3 Vec3::LerpUnclamped(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

bool Approximately(Vec2 a, Vec2 b) { return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y); }
bool Approximately(Vec3 a, Vec3 b) {
  return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

// ---- quaternions ----

Quat Quat::operator*(Quat o) const {
  // The order of factors matters: a * b turns by b first, then by a.
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expects a unit quaternion; another length would distort the vector. A quarter turn about y takes
// (0, 0, 1) to (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
  // v + w t + q x t with t = 2 (q x v)
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

// Each axis quaternion holds the sine and cosine of half its angle. The product turns about z
// first, then x, then y, which is the order eulerAngles takes apart.
Quat Quat::Euler(Vec3 deg) {
  const float hx = deg.x * Mathf::Deg2Rad * 0.5f;
  const float hy = deg.y * Mathf::Deg2Rad * 0.5f;
  const float hz = deg.z * Mathf::Deg2Rad * 0.5f;
  Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

// The axis may have any length, but one too short to normalise gives the identity.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n == Vec3{}) return identity();
  const float h = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  return m > 1e-12f ? Quat{x / m, y / m, z / m, w / m} : identity();
}

Quat Quat::Nlerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  // b and -b are the same rotation. Flipping the sign when the dot product is negative makes the
  // blend take the shorter way round.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  // A straight blend between unit quaternions comes out shorter than 1, so it is normalised again.
  // The turning speed is therefore not quite even over t.
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // Abs treats q and -q as equal, and Min keeps a dot product rounded to just above 1 from making
  // acos return NaN.
  float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  // So close to 1 the result would be mostly rounding error, so angles below about 0.16 degrees
  // are reported as 0.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vec3 Quat::eulerAngles() const {
  // Rotation matrix entries of the ZXY composition R = Ry * Rx * Rz.
  const float m00 = 1 - 2 * (y * y + z * z);
  const float m02 = 2 * (x * z + w * y);
  const float m10 = 2 * (x * y + w * z);
  const float m11 = 1 - 2 * (x * x + z * z);
  const float m12 = 2 * (y * z - w * x);
  const float m20 = 2 * (x * z - w * y);
  const float m22 = 1 - 2 * (x * x + y * y);
  float ex, ey, ez;
  // m12 is minus the sine of the x angle. Rounding can push it slightly outside -1..1, where asin
  // gives NaN.
  const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  ex = std::asin(sx);
  // m02, m22, m10 and m11 all carry the cosine of x as a factor. Near 90 degrees it vanishes, and
  // atan2 would be working on noise.
  if (Mathf::Abs(sx) < 0.9999999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // gimbal lock: put the whole turn into y
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, so this second test keeps the
    // result below it.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  // asin limits x to -90..90 before wrapping, so the angles may differ from those given to Euler
  // while the rotation is the same: (120, 0, 0) comes back as about (60, 180, 180).
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// ---- colours ----

Color Color::Lerp(Color a, Color b, float t) {
  // Alpha is blended just like the colour channels, without weighting them by it.
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- matrices ----

Matrix4x4 Matrix4x4::TRS(Vec3 p, Quat q, Vec3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  // Each of the first three columns is a rotated axis times that axis's scale, so a point is
  // scaled, then rotated, then moved. With p = (5, 0, 0), no rotation and a scale of 2, (1, 0, 0)
  // goes to (7, 0, 0). The quaternion must have unit length.
  r.m[0][0] = (1 - 2 * (y * y + z * z)) * s.x;
  r.m[0][1] = 2 * (x * y + w * z) * s.x;
  r.m[0][2] = 2 * (x * z - w * y) * s.x;
  r.m[0][3] = 0;
  r.m[1][0] = 2 * (x * y - w * z) * s.y;
  r.m[1][1] = (1 - 2 * (x * x + z * z)) * s.y;
  r.m[1][2] = 2 * (y * z + w * x) * s.y;
  r.m[1][3] = 0;
  r.m[2][0] = 2 * (x * z + w * y) * s.z;
  r.m[2][1] = 2 * (y * z - w * x) * s.z;
  r.m[2][2] = (1 - 2 * (x * x + y * y)) * s.z;
  r.m[2][3] = 0;
  r.m[3][0] = p.x;
  r.m[3][1] = p.y;
  r.m[3][2] = p.z;
  r.m[3][3] = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // Collected in a separate matrix, so multiplying a matrix by itself reads unchanged operands.
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.at(row, c) = sum;
    }
  return r;
}

// Ignores the bottom row, so it is right only where that row is 0, 0, 0, 1, as TRS writes it.
Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  Vec3 r = MultiplyPoint3x4(p);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Divides by w as a projection needs; with w exactly 0 the point is returned undivided.
  return w != 0 ? r / w : r;
}

// Leaves out the translation column, as suits directions. Scale still applies, so a unit vector
// may not stay one.
Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Vec4 Matrix4x4::operator*(Vec4 v) const {
  float in[4] = {v.x, v.y, v.z, v.w};
  float out[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) out[row] += at(row, k) * in[k];
  return {out[0], out[1], out[2], out[3]};
}

namespace {
// Cofactor expansion on the flat 16-element array (layout-agnostic: inverting the transpose gives
// the transposed inverse).
bool Invert(const float* m, float* inv) {
  // Each entry is a signed 3x3 determinant stored at its transposed place, and the division by the
  // determinant follows at the end. Entries are written while m is still being read, so the two
  // arrays must not overlap.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // Reuses the four cofactors that belong to m[0] to m[3]. Only an exact 0 counts as singular; a
  // tiny determinant still gives an inverse, with very large entries.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0) return false;
  const float s = 1.0f / det;
  for (int i = 0; i < 16; ++i) inv[i] *= s;
  return true;
}
}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  float in[16], out[16];
  std::memcpy(in, m, sizeof in);
  Matrix4x4 r;
  if (Invert(in, out)) {
    std::memcpy(r.m, out, sizeof out);
  } else {
    // A matrix with no inverse, such as one with a scale of 0 on some axis, gives all zeros, which
    // callers can test for.
    for (auto& col : r.m)
      for (float& v : col) v = 0;
  }
  return r;
}

float Matrix4x4::determinant() const {
  float a[16];
  std::memcpy(a, m, sizeof a);
  // The same four cofactors, with the same signs, as inv[0], inv[4], inv[8] and inv[12] in Invert.
  // For a TRS with scale (2, 3, 4) the result is 24, whatever the rotation and position, up to
  // rounding.
  float c0 = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  float c4 = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  float c8 = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  float c12 = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  return a[0] * c0 + a[1] * c4 + a[2] * c8 + a[3] * c12;
}

// Compares exactly, with no tolerance, so results reached by different routes may differ. A matrix
// holding NaN doesn't equal even itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (m[c][r] != o.m[c][r]) return false;
  return true;
}

// ---- text ----

std::string ToString(Vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
// Two decimals are for reading, not for storing: 0.004 prints as 0.00.
std::string ToString(Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string ToString(Quat q) { return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w); }
std::string ToString(Color c) { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }
std::string ToString(const Rect& r) {
  return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", r.x, r.y, r.width, r.height);
}

}  // namespace plat
