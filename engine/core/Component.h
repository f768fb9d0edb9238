#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace dreeve {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of every component. A component belongs to exactly one GameObject, which owns it.
///
/// Lifecycle (driven by the engine, never called by game code):
/// - `Awake` once, when its object is first active in the hierarchy (even if the component is
///   disabled); `OnEnable` each time it becomes active and enabled; `OnDisable` on the reverse.
/// - `Start` once, in the update phase of the first frame in which it is active and enabled,
///   before its first `Update`; `FixedUpdate` is not called before `Start`.
/// - `OnDestroy` once, when it is destroyed, if it had been awoken.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling a live component runs `OnEnable` or `OnDisable` at once.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  /// True once `Destroy` was called on it or its object; it still exists until the end of the frame.
  bool IsDestroying() const;

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend struct ComponentAccess;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
};

/// Lets engine systems (physics, UI, ...) deliver callbacks to components. Not for game code.
struct ComponentAccess {
  static void TriggerEnter(Component& c, Collider* other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, Collider* other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, Collider* other) { c.OnTriggerExit(other); }
  static void CollisionEnter(Component& c, const Collision& col) { c.OnCollisionEnter(col); }
  static void CollisionExit(Component& c, const Collision& col) { c.OnCollisionExit(col); }
  static bool Started(const Component& c) { return c.started_; }
};

}  // namespace dreeve
