/*
 * Holds the value types for positions, rotations, colours and matrices, with much of their
 * arithmetic inline. Angles come in as degrees through AngleAxis or Euler, live as quaternions
 * that combine and rotate vectors through operator*, and go back out as degrees through
 * EulerAngles. Fields are public and nothing forces a quaternion to unit length, so code that
 * fills one by hand must normalize it before rotating with it.
 */
#pragma once
// Small math types of the engine. Convention: right-handed, y up, a camera
// and any object "look" along their local -z; angles in degrees unless a name
// says radians. Euler angles apply z first, then x, then y (yaw last), and are
// reported in [0, 360).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Compares the floats exactly, so results reached by different routes can differ in the last bit
  // and read as unequal.
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  // Right() cross Up() gives (0, 0, 1), the opposite of Forward(). Swapping the operands flips the
  // sign.
  constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  // Saves the square root when only a threshold matters; the limit must then be squared too, as in
  // Transform::LookAt, where 1e-12 means a length of 1e-6.
  constexpr float SqrLength() const { return Dot(*this); }
  float Length() const { return std::sqrt(SqrLength()); }
  // A vector too short to have a usable direction becomes zero instead of being divided by almost
  // nothing.
  Vec3 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec3{}; }
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = std::clamp(t, 0.f, 1.f); return a + (b - a) * t; }
  // A t outside 0..1 runs past the ends: from 0 to 10 with t = 1.5 gives 15, where Lerp stops at
  // 10.
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  // The direction objects look along.
  static constexpr Vec3 Forward() { return {0, 0, -1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  constexpr Quat() = default;
  constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about y gives w = y = 0.7071.
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {std::cos(h), a.x * s, a.y * s, a.z * s};
  }
  // Rotation about z, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor reaches the vector first, so z stands last in the product. Reordering
    // the factors would break the match with EulerAngles.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  constexpr Quat operator*(const Quat& q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
  }
  // Rotates v without building a matrix; holds for unit quaternions only. With 90 degrees about y
  // and v = (0, 0, -1), t is (-1.414, 0, 0), and the sum is (-1, 0, 0), so positive yaw turns the
  // view to the left.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.f;
    return v + t * w + u.Cross(t);
  }
  // Equals the inverse only at unit length; Inverse also divides by the squared length.
  constexpr Quat Conjugate() const { return {w, -x, -y, -z}; }
  Quat Inverse() const {
    float n = w * w + x * x + y * y + z * z;
    return n > 0 ? Quat{w / n, -x / n, -y / n, -z / n} : Quat{};
  }
  Quat Normalized() const {
    float n = std::sqrt(w * w + x * x + y * y + z * z);
    // A quaternion of almost no length falls back to the identity, so callers get a valid
    // rotation.
    return n > 1e-12f ? Quat{w / n, x / n, y / n, z / n} : Quat{};
  }
  constexpr float Dot(const Quat& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }
  // Euler angles in degrees, each in [0, 360), for the z-x-y order above.
  Vec3 EulerAngles() const {
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    float m12 = 2 * (y * z - w * x);  // row 1, col 2
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    float sx = std::clamp(-m12, -1.f, 1.f);
    float ex = std::asin(sx), ey, ez;
    // m02, m22, m10 and m11 all carry a factor cos x, which atan2 cancels. Beyond about 89.7
    // degrees of pitch that factor nearly vanishes and yaw and roll can't be told apart, so this
    // branch stops short of it.
    if (std::fabs(sx) < 0.99999f) {
      float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
      float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      float m01 = 2 * (x * y - w * z), m00 = 1 - 2 * (y * y + z * z);
      ey = 0;
      ez = std::atan2(-m01, m00);
      if (sx < 0) ez = -ez;
    }
    // Turns -30 into 330. The last test catches a tiny negative angle, whose sum with 360 rounds
    // to exactly 360 and would leave the range.
    auto wrap = [](float d) { d = std::fmod(d, 360.f); if (d < 0) d += 360.f; return d >= 360.f ? 0.f : d; };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
  }
  // Rotation that looks along `forward` with `up` kept as upright as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat Slerp(Quat a, Quat b, float t);
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Inputs are not clamped: 51 becomes 0.2, and 510 becomes 2.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  constexpr bool operator==(const Color&) const = default;
};

// Column-major 4x4 matrix, as GL expects it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Mat4 Ortho(float l, float r, float b, float t, float n, float f);
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDir(Vec3 d) const;
  Mat4 Inverse() const;
  // The column picks a group of four: row 0, column 3 is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Shortest-arc interpolation between two angles in degrees.
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);

}  // namespace bw
