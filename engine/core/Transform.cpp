/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parents on each call, with no cached matrix. World setters convert back to local values,
 * and pose changes bump versions down the whole subtree. The parent links and owning lists live in
 * the game objects and the scene, so reparenting and reordering move ownership there and then tell
 * the engine that the structure changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace dreeve {

// Descendants are marked too, because their world poses derive from this one even though their
// local values stay the same.
void Transform::MarkChanged() {
  hasChanged = true;
  ++poseVersion_;
  for (const auto& child : gameObject()->Children()) child->transform()->MarkChanged();
}

// Counted apart from the pose, so that a plain move does not look like a change of ancestors.
void Transform::MarkReparented() {
  ++hierarchyVersion_;
  for (const auto& child : gameObject()->Children()) child->transform()->MarkReparented();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = Math::Normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkChanged();
}
Vector3 Transform::LocalEulerAngles() const { return Math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Math::Euler(d)); }

Transform* Transform::parent() const {
  GameObject* p = gameObject()->Parent();
  return p != nullptr ? p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent() != nullptr) t = t->parent();
  return const_cast<Transform*>(t);
}

// The parent's matrix stands on the left, so a point goes through the local transform first and
// then through each ancestor up to the root.
Matrix4x4 Transform::LocalToWorldMatrix() const {
  const Matrix4x4 local = Math::TRS(localPosition_, localRotation_, localScale_);
  const Transform* p = parent();
  return p != nullptr ? p->LocalToWorldMatrix() * local : local;
}
Matrix4x4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const {
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& pos) {
  const Transform* p = parent();
  localPosition_ = p != nullptr ? p->InverseTransformPoint(pos) : pos;
  MarkChanged();
}

Quaternion Transform::Rotation() const {
  const Transform* p = parent();
  return p != nullptr ? Math::Normalize(p->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* p = parent();
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  localRotation_ = Math::Normalize(p != nullptr ? Math::Inverse(p->Rotation()) * q : q);
  MarkChanged();
}

Vector3 Transform::EulerAngles() const { return Math::ToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Math::Euler(d)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotation: a parent of (2, 2, 2) and a local (1, 3, 1)
// give (2, 6, 2). Under a rotated parent with uneven scale this only approximates the real shape.
Vector3 Transform::LossyScale() const {
  const Transform* p = parent();
  return p != nullptr ? p->LossyScale() * localScale_ : localScale_;
}

Vector3 Transform::Forward() const { return Rotation() * Math::Forward(); }
Vector3 Transform::Right() const { return Rotation() * Math::Right(); }
Vector3 Transform::Up() const { return Rotation() * Math::Up(); }
void Transform::SetForward(const Vector3& f) { SetRotation(Math::LookRotation(f)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(LocalToWorldMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(WorldToLocalMatrix() * Vector4(p, 1.f));
}
// Directions only rotate, so their length is kept whatever the scale.
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Math::Inverse(Rotation()) * d; }
// With w = 0 the translation drops out, but rotation and scale still apply.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.f)); }

void Transform::Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
// Multiplying on the right turns the object about its own axes, not those of the parent.
void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * Math::Euler(eulerDegrees)); }
void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  const Vector3 d = worldPoint - Position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (Math::SqrMagnitude(d) > 0) SetRotation(Math::LookRotation(d, up));
}

// A transform counts as a child of itself, which is what lets SetParent refuse to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent())
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (newParent == parent()) return;
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    Log::Error("Cannot make an object a child of its own descendant", go);
    return;
  }
  // World values and the active state must be read before relinking, since they depend on the old
  // chain of parents.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  const bool wasActive = go->activeInHierarchy();
  const bool wasUnderMarked = go->parent_ != nullptr && go->parent_->IsDestroying();

  std::unique_ptr<GameObject> owned;
  auto& list = go->parent_ != nullptr ? go->parent_->children_ : go->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
  // Ownership leaves the list before the slot is erased; erasing a slot that still held the
  // pointer would destroy the object.
  owned = std::move(*it);
  list.erase(it);

  if (newParent != nullptr) {
    GameObject* np = newParent->gameObject();
    go->parent_ = np;
    np->children_.push_back(std::move(owned));
    if (go->scene_ != np->scene_) go->SetSceneRecursive(np->scene_);
  } else {
    go->parent_ = nullptr;
    go->scene_->roots_.push_back(std::move(owned));
  }

  // Without this step the local values stay as they were and the object moves with its new parent.
  // The scale is divided per axis: a world scale of (2, 2, 2) under a parent of (4, 1, 0) becomes
  // (0.5, 2, 0), where the zero axis avoids a division by zero.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = newParent != nullptr ? newParent->LossyScale() : Vector3(1.f);
    localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
  }
  // Leaving or joining a subtree marked for destruction changes whether this one goes with it.
  const bool nowUnderMarked = go->parent_ != nullptr && go->parent_->IsDestroying();
  if (nowUnderMarked != wasUnderMarked) go->RefreshDestroying(nowUnderMarked);
  MarkChanged();
  MarkReparented();
  Engine::Current().MarkStructureChanged();

  // Activation comes last, once links, pose and versions are settled, so code it runs sees the
  // finished hierarchy. It runs only when the effective active state differs from the one before
  // the move.
  if (!go->LifecycleLive()) return;
  const bool nowActive = go->activeInHierarchy();
  if (!wasActive && nowActive) {
    go->RunActivation();
  } else if (wasActive && !nowActive) {
    go->RunDeactivation();
  }
}

int Transform::childCount() const { return static_cast<int>(gameObject()->Children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& ch = gameObject()->Children();
  // An index outside the list gives null instead of failing.
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return ch[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  const auto& list = go->parent_ != nullptr ? go->parent_->children_ : go->scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto& list = go->parent_ != nullptr ? go->parent_->children_ : go->scene_->roots_;
  const int from = GetSiblingIndex();
  // Out-of-range indexes are clamped to the ends, which SetAsLastSibling relies on by passing a
  // huge one.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto owned = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // The target is the index after removal: moving A to 2 in A B C D leaves B C D, and the
  // insertion gives B C A D.
  list.insert(list.begin() + to, std::move(owned));
  Engine::Current().MarkStructureChanged();
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks down one name at a time, taking the first child that matches at each level without going
// back to try a later sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "/a/b/" both read as "a/b".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& ch : current->gameObject()->Children()) {
      if (ch->Name() == part) {
        next = ch->transform();
        break;
      }
    }
    current = next;
  }
  // Still being at the start means the path held no names, which counts as not found.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace dreeve
