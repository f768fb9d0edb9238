#pragma once

#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace dreeve {

class GameObject;

/// What resolves services and injects objects: a container, as its users see it. A constructor
/// or injection method that takes `IObjectResolver&` receives the container that resolves it.
class IObjectResolver {
 public:
  virtual ~IObjectResolver() = default;

  /// The single instance registered for T in this scope or, failing that, its parents; created
  /// at the first resolution. Throws `ResolveError` when nothing provides T.
  template <class T>
  T& Resolve() {
    return *static_cast<T*>(ResolveType(typeid(T)));
  }
  /// Same, or null when nothing is registered for T (creation failures still throw).
  template <class T>
  T* TryResolve() {
    return static_cast<T*>(TryResolveType(typeid(T)));
  }

  /// Injects one object: calls every injection method and sets every injected field registered
  /// for its classes (see InjectionRegistry). An object without any is left unchanged; injecting
  /// again calls the methods again.
  virtual void Inject(Object& object) = 0;
  /// Injects a plain (non-engine) object by its most derived class when polymorphic, else by T.
  template <class T>
  requires(!std::is_base_of_v<Object, T>) void Inject(T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
      InjectPlain(typeid(object), dynamic_cast<void*>(&object));
    } else {
      InjectPlain(typeid(T), &object);
    }
  }
  /// Injects every component of `root` and of all its descendants, inactive ones included, parent
  /// before children and in attachment order; activation is not changed.
  virtual void InjectGameObject(GameObject& root) = 0;
  /// Injects every `IInjectable` component of `root` and its active descendants, in the order the
  /// engine lists them (components on inactive objects are skipped).
  virtual void InjectInjectables(GameObject& root) = 0;

  /// Type-erased forms of the above: a pointer to exactly the asked type.
  virtual void* ResolveType(const std::type_info& type) = 0;
  virtual void* TryResolveType(const std::type_info& type) = 0;
  virtual void InjectPlain(const std::type_info& type, void* object) = 0;
};

namespace detail {
/// How a constructor or injection parameter of type D is served: `I&` and `I*` resolve I,
/// `Ref<I>` resolves I as a handle (for engine objects), `IObjectResolver&` is the container.
template <class D>
struct InjectArg;
template <class I>
struct InjectArg<I&> {
  using Stored = I&;
  static I& Get(IObjectResolver& r) { return r.Resolve<std::remove_cv_t<I>>(); }
};
template <class I>
struct InjectArg<I*> {
  using Stored = I*;
  static I* Get(IObjectResolver& r) { return &r.Resolve<std::remove_cv_t<I>>(); }
};
template <class I>
struct InjectArg<Ref<I>> {
  using Stored = Ref<I>;
  static Ref<I> Get(IObjectResolver& r) { return Ref<I>(&r.Resolve<I>()); }
};
template <class I>
struct InjectArg<const Ref<I>&> : InjectArg<Ref<I>> {};

/// Resolves the arguments in parameter order (a braced list fixes the order of evaluation, and
/// the order of first resolutions is part of start-up).
template <class... A>
std::tuple<typename InjectArg<A>::Stored...> ResolveArgs(IObjectResolver& r) {
  return std::tuple<typename InjectArg<A>::Stored...>{InjectArg<A>::Get(r)...};
}
}  // namespace detail

}  // namespace dreeve
