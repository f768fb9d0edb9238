#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/IStartable.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/di/Registration.h"
#include "engine/di/ResolveError.h"

namespace dreeve {

/// Chooses the types a registration is served under. Without `As`, a registration is served
/// under its own class; with `As`, only under the types named (add `AsSelf` for its class too).
/// All of them give the same instance.
template <class T>
class RegistrationBuilder {
 public:
  explicit RegistrationBuilder(detail::Registration& r) : r_(&r) {}

  template <class... I>
  RegistrationBuilder& As() {
    static_assert((std::is_base_of_v<I, T> && ...), "a registration is served only under its own bases");
    r_->asCalled = true;
    (r_->as.emplace_back(std::type_index(typeid(I)),
                         [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }),
     ...);
    return *this;
  }
  RegistrationBuilder& AsSelf() {
    r_->asSelf = true;
    return *this;
  }

 private:
  detail::Registration* r_;
};

/// Collects the registrations of one scope, in order, and builds its container. Constructor
/// dependencies are named once per registration, as the constructor's parameter types
/// (`I&`, `I*`, `Ref<I>` or `IObjectResolver&`), resolved in that order:
///
///     ContainerBuilder builder;
///     builder.Register<VirtualJoystick>().As<IVirtualJoystick>().AsSelf();
///     builder.Register<InputService, IVirtualJoystick&>().As<IInputService>();
///     builder.RegisterInstance(balance).As<IAssetBalance, IBalance>();
///     builder.RegisterEntryPoint<EquipmentService, IProgressService&, IBalance&>()
///         .As<IEquipmentService, IHaveState>();
///     std::unique_ptr<Container> container = builder.Build();
class ContainerBuilder {
 public:
  ContainerBuilder() = default;
  ContainerBuilder(const ContainerBuilder&) = delete;
  ContainerBuilder& operator=(const ContainerBuilder&) = delete;

  /// A single instance made at its first resolution as `T(resolved Deps...)`.
  template <class T, class... Deps>
  RegistrationBuilder<T> Register() {
    auto& r = Add<T>(detail::Registration::Kind::Lazy);
    r.create = [](IObjectResolver& resolver) -> std::unique_ptr<detail::Holder> {
      auto args = detail::ResolveArgs<Deps...>(resolver);
      auto made =
          std::apply([](auto&&... a) { return std::make_unique<T>(std::forward<decltype(a)>(a)...); }, std::move(args));
      return std::make_unique<detail::OwnedHolder<T>>(std::move(made));
    };
    return RegistrationBuilder<T>(r);
  }
  /// A single instance made while the container is built; started (when an `IStartable`) at the
  /// beginning of the next frame, in registration order; disposed with the container.
  template <class T, class... Deps>
  RegistrationBuilder<T> RegisterEntryPoint() {
    Register<T, Deps...>();
    regs_.back()->kind = detail::Registration::Kind::EntryPoint;
    return RegistrationBuilder<T>(*regs_.back());
  }
  /// An existing instance, not owned (an engine object is checked alive at the build and at each
  /// resolution). It is injected (its registered injection methods and fields) while the
  /// container is built.
  template <class T>
  RegistrationBuilder<T> RegisterInstance(T& instance) {
    auto& r = Add<T>(detail::Registration::Kind::Instance);
    r.instance = &instance;
    if constexpr (std::is_base_of_v<Object, T>) {
      r.asObject = [](void* p) -> Object* { return static_cast<T*>(p); };
      r.instanceId = static_cast<Object&>(instance).Id();
      r.injectInstance = [](void* p, IObjectResolver& c) { c.Inject(static_cast<Object&>(*static_cast<T*>(p))); };
    } else {
      r.injectInstance = [](void* p, IObjectResolver& c) { c.Inject(*static_cast<T*>(p)); };
    }
    return RegistrationBuilder<T>(r);
  }
  /// An instance made while the scope was configured, owned by the container (deleted with it,
  /// after what the container created; not disposed). Injected while the container is built.
  template <class T>
  RegistrationBuilder<T> RegisterInstance(std::unique_ptr<T> instance) {
    T& ref = *instance;
    RegisterInstance<T>(ref);
    regs_.back()->ownedInstance = std::make_unique<detail::OwnedHolder<T>>(std::move(instance));
    return RegistrationBuilder<T>(*regs_.back());
  }

  /// Work run while the container is built, at this registration's place in the order (mixed
  /// with the instance injections and entry-point constructions), with the container as the
  /// resolver: for example injecting the whole hierarchy of an object a registered component lives
  /// on. A callback that throws fails the build as a constructor would. Serves no type.
  void RegisterBuildCallback(std::function<void(IObjectResolver&)> callback) {
    auto r = std::make_unique<detail::Registration>();
    r->kind = detail::Registration::Kind::BuildCallback;
    r->implName = "build callback";
    r->buildCallback = std::move(callback);
    regs_.push_back(std::move(r));
  }

  /// The registry of injection methods the container uses (the global one by default).
  void SetInjectionRegistry(const InjectionRegistry& registry) { injection_ = &registry; }

  /// Builds the container with `parent` as its parent scope (may be null): injects the registered
  /// instances and constructs the entry points, in registration order, and schedules the entry
  /// points' starts. A failure there (`ResolveError` or what a constructor throws) propagates; the
  /// partly built container is disposed. The builder is empty afterwards.
  std::unique_ptr<Container> Build(Container* parent = nullptr);

 private:
  template <class T>
  detail::Registration& Add(detail::Registration::Kind kind) {
    auto r = std::make_unique<detail::Registration>();
    r->kind = kind;
    r->impl = std::type_index(typeid(T));
    r->implName = ResolveError::TypeName(typeid(T));
    r->selfCast = [](void* p) { return p; };
    if constexpr (std::is_base_of_v<IStartable, T>)
      r->startable = [](void* p) -> IStartable* { return static_cast<T*>(p); };
    if constexpr (std::is_base_of_v<IDisposable, T>)
      r->disposable = [](void* p) -> IDisposable* { return static_cast<T*>(p); };
    regs_.push_back(std::move(r));
    return *regs_.back();
  }

  std::vector<std::unique_ptr<detail::Registration>> regs_;
  const InjectionRegistry* injection_ = &InjectionRegistry::Global();
};

}  // namespace dreeve
