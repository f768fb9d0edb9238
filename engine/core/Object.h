#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace dreeve {

/// Identity of a live engine object: a slot index and the generation the slot had when the
/// object was made. A slot's generation moves on when its object is destroyed, so an id of a
/// destroyed object never matches again, even after the slot is reused.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 is never a live generation.

  bool operator==(const ObjectId&) const = default;
};

/// Base of everything that can be destroyed while others point at it (game objects and
/// components). Each instance owns a slot of the process-wide object table for its whole life.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  /// True while the object exists (not yet deleted by a destroy).
  static bool IsAlive(ObjectId id);
  /// The live object with this id, or null.
  static Object* Find(ObjectId id);
  /// How many engine objects this process has deleted so far (main thread). A pointer to an
  /// object that was live when the count read k is still valid while the count still reads k;
  /// caches of pointers (the frame's phase lists) use it to skip the per-id check.
  static std::uint64_t DeletionCount();

 private:
  ObjectId id_;
};

/// A handle to an engine object (or to one of its interfaces) that reads as empty once the
/// object is destroyed. Safe to keep across frames and across `co_await`; the pointer it gives
/// is valid only for the current call.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// `p` may be null. T must be an Object type or a polymorphic interface of one.
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Id()), ptr_(other.Get()) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    id_ = {};
    if (p != nullptr) {
      const Object* o;
      if constexpr (std::is_base_of_v<Object, T>) {
        o = p;
      } else {
        o = dynamic_cast<const Object*>(p);
      }
      if (o != nullptr) {
        id_ = o->Id();
      } else {
        ptr_ = nullptr;
      }
    }
  }

  /// The object, or null once it was destroyed (or if the handle is empty).
  T* Get() const { return (ptr_ != nullptr && Object::IsAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }

  /// Handles compare by identity; two empty handles (or two to dead objects of the same slot
  /// generation) compare equal.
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
