#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace dreeve {

class IDisposable;
class IObjectResolver;
class IStartable;

namespace detail {

/// An object the container owns, erased.
struct Holder {
  virtual ~Holder() = default;
  void* ptr = nullptr;
};
template <class T>
struct OwnedHolder final : Holder {
  explicit OwnedHolder(std::unique_ptr<T> p) : owned(std::move(p)) { ptr = owned.get(); }
  std::unique_ptr<T> owned;
};

/// One registration of a scope, as the builder records it and the container serves it.
struct Registration {
  enum class Kind { Lazy, Instance, EntryPoint, BuildCallback };
  Kind kind = Kind::Lazy;
  std::type_index impl = typeid(void);
  std::string implName;
  /// Types it is served under, with the cast from a pointer to the implementation.
  std::vector<std::pair<std::type_index, std::function<void*(void*)>>> as;
  bool asSelf = false;
  bool asCalled = false;
  std::function<void*(void*)> selfCast;
  /// Lazy and entry-point registrations: makes the instance from the resolving container.
  std::function<std::unique_ptr<Holder>(IObjectResolver&)> create;
  /// Instance registrations: the instance (owned or not); engine objects are checked alive.
  void* instance = nullptr;
  std::unique_ptr<Holder> ownedInstance;
  std::function<Object*(void*)> asObject;  // engine objects only
  ObjectId instanceId;
  std::function<void(void*, IObjectResolver&)> injectInstance;
  /// Build callbacks: the work to run at this registration's place in the build.
  std::function<void(IObjectResolver&)> buildCallback;
  std::function<IStartable*(void*)> startable;
  std::function<IDisposable*(void*)> disposable;
  // Container state.
  void* created = nullptr;
  bool creating = false;
};

}  // namespace detail
}  // namespace dreeve
