#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace dreeve {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// The per-frame phases of `Engine::Tick` that components take part in.
enum class FramePhase : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kFramePhaseCount = 3;
/// A set of frame phases, one bit per `FramePhase`.
using FramePhaseMask = std::uint8_t;
constexpr FramePhaseMask PhaseBit(FramePhase phase) {
  return static_cast<FramePhaseMask>(1u << static_cast<unsigned>(phase));
}
inline constexpr FramePhaseMask kAllFramePhases = (1u << kFramePhaseCount) - 1;

/// Base of every component. A component belongs to exactly one GameObject, which owns it.
///
/// Lifecycle (driven by the engine, never called by game code):
/// - `Awake` once, when its object is first active in the hierarchy (even if the component is
///   disabled); `OnEnable` each time it becomes active and enabled; `OnDisable` on the reverse.
/// - `Start` once, in the update phase of the first frame in which it is active and enabled,
///   before its first `Update`; `FixedUpdate` is not called before `Start`.
/// - `OnDestroy` once, when it is destroyed, if it had been awoken.
///
/// The frame visits a component only in the per-frame phases its type takes part in (see
/// `PhasesOf`); `Start` reaches every component. A component made from its concrete type
/// (`GameObject::AddComponent<T>`, content factories, `MakeComponent<T>`) carries its type's
/// phases; one made any other way is visited in all of them.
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

  /// The per-frame phases a component of type T takes part in: those of `FixedUpdate`, `Update`
  /// and `LateUpdate` that T or a class between Component and T declares. A declaration the check
  /// cannot see through (private or protected in a derived class, an overload, a second base
  /// with the same name) counts as taking part, so an override is never missed.
  template <class T>
  static constexpr FramePhaseMask PhasesOf() {
    static_assert(std::is_base_of_v<Component, T>, "PhasesOf needs a Component type");
    // `&T::Update` names Component's own hook exactly when no class between declares one; from
    // here (a member of Component) that hook is accessible, an override in a derived class is
    // accessible only if public, and then its type names the derived class.
    FramePhaseMask phases = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
      phases |= PhaseBit(FramePhase::FixedUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
      phases |= PhaseBit(FramePhase::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      phases |= PhaseBit(FramePhase::LateUpdate);
    return phases;
  }
  /// The phases the frame visits this component in (all of them unless it was made from its
  /// concrete type).
  FramePhaseMask Phases() const { return phases_; }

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
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;  // Destroy was called on this component
  // Destroy was called on this component, its object or an ancestor: kept up to date by the
  // engine on every mark and re-parenting, so the frame does not walk the parents per visit.
  bool doomed_ = false;
  FramePhaseMask phases_ = kAllFramePhases;
};

/// Makes a component of exactly type T from `args`, visited by the frame only in the phases T
/// takes part in (`Component::PhasesOf<T>`). Not attached yet; pass it to `AddComponent`.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  made->phases_ = Component::PhasesOf<T>();
  return made;
}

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
