#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Lifetime.h"

namespace dreeve {

/// Identity of a live engine object: the token of the lifetime slot it holds for its whole life
/// (engine/core/Lifetime.h). An id of a destroyed object never matches again, even after the slot
/// is reused.
using ObjectId = LifetimeToken;

/// Base of everything that can be destroyed while others point at it (game objects and
/// components). Each instance owns a slot of the process-wide lifetime table for its whole life;
/// the slot ends when the `Object` part is destroyed, after the derived destructors ran.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  /// True while the object exists (not yet deleted by a destroy).
  static bool IsAlive(ObjectId id) { return id.IsAlive(); }
  /// The live object with this id, or null.
  static Object* Find(ObjectId id);
  /// How many engine objects this process has deleted so far (main thread). A pointer to an
  /// object that was live when the count read k is still valid while the count still reads k;
  /// caches of pointers (the frame's phase lists) use it to skip the per-id check.
  static std::uint64_t DeletionCount();

 private:
  ObjectId id_;
};

/// A handle to an owner that can die while others point at it: an engine object, or a plain owner
/// that carries a `LifetimeOwner` (a service reached through an interface), or an interface of
/// either. It reads as empty once the owner is destroyed. Safe to keep across frames and across
/// `co_await`; the pointer it gives is valid only for the current call. Main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// `p` may be null. T must be an Object type, a `LifetimeOwner` type, or a polymorphic interface
  /// of either; a pointer to anything else gives an empty handle.
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Id()), ptr_(other.Get()) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    id_ = {};
    if (p == nullptr) return;
    if constexpr (std::is_base_of_v<Object, T>) {
      id_ = static_cast<const Object*>(p)->Id();
    } else if constexpr (std::is_base_of_v<LifetimeOwner, T>) {
      id_ = static_cast<const LifetimeOwner*>(p)->GetLifetime().Token();
    } else if (const auto* o = dynamic_cast<const Object*>(p)) {
      id_ = o->Id();
    } else if (const auto* owner = dynamic_cast<const LifetimeOwner*>(p)) {
      id_ = owner->GetLifetime().Token();
    } else {
      ptr_ = nullptr;
    }
  }

  /// The owner, or null once it was destroyed (or if the handle is empty).
  T* Get() const { return (ptr_ != nullptr && id_.IsAlive()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }

  /// Handles compare by identity (valid after the owner died); two empty handles (or two to the
  /// same dead owner) compare equal.
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectId id_;
  T* ptr_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T* p) {
  return Ref<T>(p);
}

}  // namespace dreeve
