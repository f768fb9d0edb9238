#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace dreeve {

// Space conventions: left-handed, Y up, +Z forward, +X right. A positive angle about Y turns
// +Z towards +X; about X it turns +Z towards -Y. Angles in the API are degrees.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// Linear RGBA colour, components usually in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t);
};

namespace Math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;
inline constexpr float Epsilon = 1e-5f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Back() { return {0, 0, -1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Down() { return {0, -1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Left() { return {-1, 0, 0}; }
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  ///< t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
/// Angle wrapped into [0, 360).
float Repeat360(float degrees);
/// Shortest signed difference from `a` to `b` in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
bool Approximately(float a, float b);

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
/// Unit vector, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);
Vector2 Normalized(const Vector2& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
/// Unsigned angle between two vectors in degrees, [0, 180].
float Angle(const Vector3& from, const Vector3& to);
/// Angle from `from` to `to` in degrees, signed by the side of `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
/// Euler angles (degrees, each in [0, 360)) that `Euler` turns back into `q`.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose +Z looks along `forward` and whose +Y is as close to `up` as possible.
/// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
/// Normalized linear interpolation along the shortest way; t clamped to [0, 1].
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
/// Spherical interpolation along the shortest way; t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
/// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

std::string ToString(const Vector3& v);

}  // namespace Math
}  // namespace dreeve
