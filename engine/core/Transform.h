#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

/// Position, rotation and scale of a GameObject, relative to its parent. Every object has
/// exactly one, created with it, always its first component. World values are derived from the
/// parent chain on each read.
class Transform final : public Component {
 public:
  Transform() = default;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  /// Product of the scales down the chain (ignores skew).
  Vector3 LossyScale() const;

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;
  void SetForward(const Vector3& f);

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& worldOffset);
  /// Rotates by Euler degrees about the local axes.
  void Rotate(const Vector3& eulerDegrees);
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

  /// Parent transform, or null for a root object.
  Transform* parent() const;
  Transform* root() const;
  /// Re-parents the object (null makes it a root of its scene). With `worldPositionStays` the
  /// world pose is kept and the local pose recomputed; without, the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  /// The i-th child in sibling order, or null when out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  /// Child by name or by "/"-separated path below this transform (inactive ones included), or null.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  /// Set on any pose change; cleared by whoever reads it.
  bool hasChanged = false;
  /// Moves on every change that may move this transform in the world: its own pose or scale, an
  /// ancestor's, or a re-parenting. Systems that keep world poses compare it with the value they
  /// last read instead of reading the pose again (it never clears, so any number of them can).
  std::uint64_t PoseVersion() const { return poseVersion_; }
  /// Moves when this object or an ancestor is re-parented.
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

 private:
  void MarkChanged();
  void MarkReparented();

  Vector3 localPosition_{0.f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.f};
  std::uint64_t poseVersion_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace dreeve
