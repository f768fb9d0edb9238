#pragma once

#include "engine/core/Math.h"

namespace SaveLoad {

/// The engine-free vector of saved records.
struct Vector3Data {
  Vector3Data() = default;
  Vector3Data(float x, float y, float z) : x(x), y(y), z(z) {}
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3Data&) const = default;
};

/// Component-wise conversion to and from the engine's vector.
namespace Vector3DataExtensions {
inline glm::vec3 ToVector3(const Vector3Data& v) {
  return {v.x, v.y, v.z};
}
inline Vector3Data ToVector3Data(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
}  // namespace Vector3DataExtensions

}  // namespace SaveLoad
