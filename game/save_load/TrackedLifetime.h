#pragma once

#include <memory>

namespace SaveLoad {

/// Gives a non-engine object a liveness token, so that a registry can keep a handle to it across
/// frames that reads empty once the object is gone (engine objects use `Ref<T>` instead).
class TrackedLifetime {
 public:
  TrackedLifetime() = default;
  TrackedLifetime(const TrackedLifetime&) : TrackedLifetime() {}  // a copy is another object
  TrackedLifetime& operator=(const TrackedLifetime&) { return *this; }
  virtual ~TrackedLifetime() = default;

  std::weak_ptr<const void> Lifetime() const { return life_; }

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

/// A handle to a TrackedLifetime object (or an interface of one) that reads null once it died.
template <class T>
class Tracked {
 public:
  Tracked() = default;
  explicit Tracked(T* p) : ptr_(p) {
    if (p != nullptr) life_ = p->Lifetime();
  }
  /// The object, or null once it was destroyed. Valid for the current call only.
  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  /// Identity, valid even after the object died.
  const T* Address() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace SaveLoad
