/*
 * Rotation, angle and 4x4 matrix arithmetic for placing objects and projecting them to clip space.
 * Matrices are column-major and act on column vectors, so the translation sits in m[12] to m[14]
 * and the right-hand factor of a product applies first. Quaternions are listed w, x, y, z and are
 * taken to be of unit length. Both the view matrix and the look rotation treat local -z as
 * forward, which the projections rely on. The functions keep no state, and degenerate input gets a
 * fallback value in several of them instead of an error.
 */
#include "platform/core/Math.hpp"

namespace bw {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  // A zero direction defines no rotation, so the default Quat is returned.
  if (f.SqrLength() < 1e-12f) return {};
  // The object's local -z is its forward, so its +z axis points away from it.
  Vec3 zAxis = -f;
  Vec3 xAxis = up.Cross(zAxis).Normalized();
  // With up parallel to forward the cross product vanishes, and the world x axis stands in for up.
  // Looking straight up with up = (0, 1, 0) gives zAxis (0, -1, 0) and xAxis (0, 0, -1).
  if (xAxis.SqrLength() < 1e-12f) xAxis = Vec3{1, 0, 0}.Cross(zAxis).Normalized();
  Vec3 yAxis = zAxis.Cross(xAxis);
  float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
  float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
  float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Matrix to quaternion: each branch takes the root for a component that is large enough, so that
  // s, four times that component, is never a divisor near zero. Forward (0, 0, 1) with up (0, 1,
  // 0) gives a diagonal of -1, 1, -1 and a trace of -1; the m11 branch then has s = 4 and y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float d = a.Dot(b);
  // q and -q are the same rotation; flipping one when the dot product is negative takes the
  // shorter arc.
  if (d < 0) { b = {-b.w, -b.x, -b.y, -b.z}; d = -d; }
  // For nearly equal rotations sin(th) tends to 0 and the weights below would divide by it, so a
  // normalized linear blend is used. It also keeps d within the range of acos when rounding lifts
  // it above 1.
  if (d > 0.9995f) {
    return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
        .Normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}

// Shortest signed turn in degrees, above -180 and up to 180. From 350 to 10, fmod gives -340,
// which becomes 20; from 10 to 350, 340 becomes -20.
float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.f);
  if (d < 0) d += 360.f;
  if (d > 180.f) d -= 360.f;
  return d;
}

float LerpAngle(float a, float b, float t) {
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + DeltaAngle(a, b) * std::clamp(t, 0.f, 1.f);
}

// Scales first, then rotates, then translates: each of the first three columns is a rotated axis
// times its own scale factor.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // Cleared because m[15] must be 0 here: w has to come from -z alone, through m[11].
  for (float& v : r.m) v = 0;
  r.m[0] = t / aspect;
  r.m[5] = t;
  // Maps view z = -n to -1 and z = -f to 1 after the divide by w.
  r.m[10] = (f + n) / (n - f);
  r.m[11] = -1;
  r.m[14] = 2 * f * n / (n - f);
  return r;
}

Mat4 Mat4::Ortho(float l, float rr, float b, float t, float n, float f) {
  Mat4 r;
  // Only the scale and offset entries are written; the rest rely on a new Mat4 being the identity.
  // With l = 0 and rr = 800, x = 0 lands on -1 and x = 800 on 1.
  r.m[0] = 2 / (rr - l);
  r.m[5] = 2 / (t - b);
  r.m[10] = -2 / (f - n);
  r.m[12] = -(rr + l) / (rr - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

// World to view space. The rows are the camera's right, up and backward axes, and the last column
// moves the eye to the origin. The up vector must not be parallel to the view direction, as s is
// their cross product.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  Vec3 f = (target - eye).Normalized();
  Vec3 s = f.Cross(up).Normalized();
  Vec3 u = s.Cross(f);
  Mat4 r;
  r.m[0] = s.x; r.m[4] = s.y; r.m[8] = s.z;
  r.m[1] = u.x; r.m[5] = u.y; r.m[9] = u.z;
  r.m[2] = -f.x; r.m[6] = -f.y; r.m[10] = -f.z;
  r.m[12] = -s.Dot(eye);
  r.m[13] = -u.Dot(eye);
  r.m[14] = f.Dot(eye);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the values stay
  // undivided.
  if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
  return {x, y, z};
}

// Leaves out the translation, but scale still applies, so a unit direction can come back with
// another length.
Vec3 Mat4::TransformDir(Vec3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  // The transposed cofactors, each still to be divided by the determinant, which is then expanded
  // from four of them.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A near-singular matrix yields the default Mat4 with no signal to the caller. The limit is
  // absolute: a uniform scale of 1e-7 has determinant 1e-21 and already falls under it.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace bw
