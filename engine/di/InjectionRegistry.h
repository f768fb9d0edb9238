#pragma once

#include <functional>
#include <map>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/di/IObjectResolver.h"

namespace dreeve {

/// Which classes have injection methods and injected fields. A class's library registers them
/// explicitly, once, in its registration function (see engine/content/Registries.h):
///
///     InjectionRegistry& injection = registries.Injection();
///     injection.Method(&ResourceObject::Construct);  // parameters deduced: I*, I&, Ref<I>
///     injection.Field(&RestartCommand::gameStateMachine);  // an I* or Ref<I> member
///
/// Injecting an engine object applies every entry whose class the object is an instance of (its
/// own and its bases'), in registration order. `Method<T>(&Base::Construct)` registers an
/// inherited method under T. Main thread only; registration normally ends before the first build.
class InjectionRegistry {
 public:
  /// The program's registry, filled by the program's registration call.
  static InjectionRegistry& Global();

  template <class T = void, class C, class R, class... A>
  InjectionRegistry& Method(R (C::*method)(A...)) {
    using Target = std::conditional_t<std::is_void_v<T>, C, T>;
    static_assert(std::is_base_of_v<C, Target> || std::is_same_v<C, Target>);
    Add<Target>([method](Target& target, IObjectResolver& resolver) {
      auto args = detail::ResolveArgs<A...>(resolver);
      std::apply([&](auto&&... a) { (target.*method)(std::forward<decltype(a)>(a)...); }, std::move(args));
    });
    return *this;
  }
  template <class T = void, class C, class F>
  InjectionRegistry& Field(F C::*field) {
    using Target = std::conditional_t<std::is_void_v<T>, C, T>;
    Add<Target>(
        [field](Target& target, IObjectResolver& resolver) { target.*field = detail::InjectArg<F>::Get(resolver); });
    return *this;
  }

  /// Applies the entries for `object`'s classes; returns how many ran.
  int Inject(Object& object, IObjectResolver& resolver) const;
  /// Applies the entries registered for exactly `type` to `object` (a pointer to that type).
  int InjectPlain(const std::type_info& type, void* object, IObjectResolver& resolver) const;
  /// True when some entry applies to the object.
  bool HasInjection(Object& object) const;

 private:
  struct Entry {
    std::type_index type;
    std::function<void*(Object*)> fromObject;  // null for non-engine classes
    std::function<void(void*, IObjectResolver&)> apply;
  };
  template <class Target, class Fn>
  void Add(Fn fn) {
    Entry e{std::type_index(typeid(Target)), nullptr,
            [fn](void* p, IObjectResolver& r) { fn(*static_cast<Target*>(p), r); }};
    if constexpr (std::is_polymorphic_v<Target>)
      e.fromObject = [](Object* o) -> void* { return dynamic_cast<Target*>(o); };
    entries_.push_back(std::move(e));
    cache_.clear();
  }
  const std::vector<std::size_t>& EntriesFor(Object& object) const;

  std::vector<Entry> entries_;
  mutable std::map<std::type_index, std::vector<std::size_t>> cache_;
};

}  // namespace dreeve
