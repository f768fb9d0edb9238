/*
 * Float, vector and quaternion helpers over the glm types. Angles arrive in degrees and are turned
 * into radians only around the trigonometric calls. Normalized answers exact zero for a tiny
 * vector, and the functions that build rotations test for that zero and return the identity
 * instead of dividing by nothing. RotateTowards measures with Angle and hands a fraction to
 * SlerpUnclamped, which Slerp also uses after clamping.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dreeve {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25. Equal ends give
// 0, avoiding a division by zero.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target when within reach prevents overshoot. A negative maxDelta never passes
  // this test and moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0) r += 360.f;
  // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay in
  // the half-open range.
  if (r >= 360.f) r -= 360.f;
  return r;
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
  // below.
  float d = Repeat360(b - a);
  if (d > 180.f) d -= 360.f;
  return d;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000, while the second term is a
  // fixed floor so that values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector3 Normalized(const Vector3& v) {
  const float m = Magnitude(v);
  return m > Epsilon ? v / m : Vector3(0);
}

Vector2 Normalized(const Vector2& v) {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  return m > Epsilon ? v / m : Vector2(0);
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 d = target - current;
  const float dist = Magnitude(d);
  // The zero test matters when maxDistanceDelta is negative: the first test then fails and d /
  // dist would divide by zero.
  if (dist <= maxDistanceDelta || dist == 0.f) return target;
  return current + d / dist * maxDistanceDelta;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float m = Magnitude(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  const float sq = SqrMagnitude(normal);
  if (sq < Epsilon * Epsilon) return v;
  // Dividing by the squared length means the normal need not be a unit vector: v = (3, 4, 0) with
  // normal (0, 2, 0) loses 8 / 4 = 2 normals and leaves (3, 0, 0).
  return v - normal * (Dot(v, normal) / sq);
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  const float c = Clamp(Dot(from, to) / denom, -1.f, 1.f);
  return std::acos(c) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float a = Angle(from, to);
  // Forward to Right crosses to Up, so about Up the angle is +90. A zero product, as for parallel
  // vectors, keeps the positive sign.
  const float s = Dot(axis, Cross(from, to));
  return s < 0 ? -a : a;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0.f) return Identity();
  return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
  // The rightmost factor acts on a vector first.
  return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 ToEuler(const Quaternion& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row]. With R = Ry * Rx * Rz, R(1,2) = -sin x.
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sx = Clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999995f) {
    // Both arguments carry the same factor cos x, which cancels in atan2; near gimbal lock it
    // vanishes and leaves no usable ratio.
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: the Y and Z turns share an axis, put all of it into Y.
    z = 0.f;
    // With z set to 0, the first column is (cos y, 0, -sin y). Euler(90, 30, 10) therefore comes
    // back as (90, 20, 0), the same rotation.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Repeat360(x * Rad2Deg), Repeat360(y * Rad2Deg), Repeat360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.f) return Identity();
  Vector3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = Cross(std::fabs(f.y) < 0.99f ? Up() : Forward(), f);
  }
  r = Normalized(r);
  // Up is recomputed because the given one need not be perpendicular to forward. The columns r, u,
  // f are where the X, Y and Z axes end up, and must be orthonormal for quat_cast.
  const Vector3 u = Cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping one when the dot product is negative takes the
  // shorter arc.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                   a.z + (bb.z - a.z) * t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion bb = b;
  float c = glm::dot(a, b);
  if (c < 0) {
    bb = -b;
    c = -c;
  }
  // For nearly equal rotations sin(angle) approaches zero and the weights below lose precision, so
  // a normalized linear blend stands in.
  if (c > 0.9995f) {
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
  }
  const float angle = std::acos(c);
  const float s = std::sin(angle);
  const float wa = std::sin((1 - t) * angle) / s;
  const float wb = std::sin(t * angle) / s;
  return glm::normalize(Quaternion(a.w * wa + bb.w * wb, a.x * wa + bb.x * wb, a.y * wa + bb.y * wb,
                                   a.z * wa + bb.z * wb));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  // The dot product is the cosine of half the angle, hence the doubling. Close to 1, acos
  // magnifies rounding noise, so differences under about 0.16 degrees count as none, and
  // RotateTowards then snaps to its target.
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot.
  return SlerpUnclamped(from, to, std::min(1.f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }
Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 f = Normalized(from), t = Normalized(to);
  if (SqrMagnitude(f) == 0 || SqrMagnitude(t) == 0) return Identity();
  const float c = Dot(f, t);
  // Opposite vectors have a vanishing cross product and so define no axis; a half turn about any
  // perpendicular one will do. Up replaces Right when f itself lies along X.
  if (c < -0.999999f) {
    Vector3 axis = Cross(Right(), f);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(Up(), f);
    return AngleAxis(180.f, axis);
  }
  const Vector3 axis = Cross(f, t);
  // 1 + cos and the sine-long axis are both 2 cos(half angle) times the wanted components, so
  // normalizing yields the half-angle quaternion without trigonometry.
  return glm::normalize(Quaternion(1.f + c, axis.x, axis.y, axis.z));
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4x4 m = glm::mat4_cast(rotation);
  // Scaling the columns applies scale before rotation; the translation in the last column is added
  // after both.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.f);
  return m;
}

std::string ToString(const Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace Math
}  // namespace dreeve
