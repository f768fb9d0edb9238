#pragma once

#include <cstdint>

namespace dreeve {

class Object;

/// The identity of one owner's life: a slot of the process-wide lifetime table and the generation
/// the slot had when the owner took it. A slot's generation moves on when its owner dies, so a
/// token of a dead owner never reads alive again, even after the slot is reused. Engine objects
/// and plain owners (`Lifetime`) share the table, so this is the engine's one liveness check.
///
/// A plain value: cheap to copy, safe to keep anywhere (across frames, across `co_await`, in a
/// callback). A default token is never alive. Main thread only, like the table.
struct LifetimeToken {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 is never a live generation.

  /// True while the owner that gave the token exists.
  bool IsAlive() const;
  bool operator==(const LifetimeToken&) const = default;
};

/// The life of an owner that is not an engine object: a service made by an injection container, a
/// game state, any plain C++ object whose routines or callbacks may outlive it. The owner holds it
/// as a member; it takes a slot of the lifetime table when made and ends when it is destroyed,
/// that is with its owner. Routines bind to it (`co_await BindTo(lifetime)`, engine/tasks/Task.h)
/// and callbacks check a copy of its `Token()`.
///
/// - Declare it as the owner's last member: members go in reverse order, so it ends before the
///   others are torn down. It is still alive while the owner's destructor body runs.
/// - Copying or moving an owner makes a new lifetime for the new owner; the source keeps its own
///   until it is destroyed. Assigning keeps each owner's own lifetime.
/// - Main thread only.
class Lifetime {
 public:
  Lifetime();
  ~Lifetime();
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) noexcept { return *this; }

  /// The token of this lifetime; it reads dead once the lifetime ended.
  LifetimeToken Token() const { return token_; }

 private:
  LifetimeToken token_;
};

/// Base of interfaces whose implementations are plain owners reached through them (a registry
/// that keeps `Ref<IHaveState>`): it gives the implementation its `Lifetime`, which `Ref<T>`
/// finds for any interface T of it. Inherit it virtually, so that an owner implementing several
/// such interfaces has one lifetime. Being a base, it ends after every member of the owner was
/// destroyed. Copies behave as `Lifetime` does.
class LifetimeOwner {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  LifetimeOwner() = default;
  LifetimeOwner(const LifetimeOwner&) = default;
  LifetimeOwner& operator=(const LifetimeOwner&) = default;
  virtual ~LifetimeOwner() = default;

 private:
  Lifetime lifetime_;
};

namespace detail {
/// The slot table behind every token (used by `Object` and `Lifetime`). `object` is the engine
/// object that owns the slot, or null for a plain lifetime.
LifetimeToken AcquireLifetimeSlot(Object* object);
void ReleaseLifetimeSlot(LifetimeToken token);
/// The engine object of a live token, or null (dead, or a plain lifetime).
Object* LifetimeSlotObject(LifetimeToken token);
/// How many engine objects have been deleted so far (never decreases).
std::uint64_t ObjectDeletionCount();
}  // namespace detail

}  // namespace dreeve
