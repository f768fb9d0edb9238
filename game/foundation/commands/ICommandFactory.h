#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/di/IObjectResolver.h"
#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Interfaces {

struct CommandType;

/// Binds a command interface `I` to the command class that runs it, for a library that must run a
/// command of a library above it (the HUD runs the game flow's restart). The composition root
/// registers one as an instance in the container that the command factory resolves from:
///
///     builder.RegisterInstance(CommandBinding<IRestartCommand>::To<RestartCommand>());
template <class I>
struct CommandBinding;

/// What a factory needs to know of a command class it may have to make: its exact type and how to
/// make one with the default constructor. For a command interface, `create` is null and
/// `bound` finds the class bound to it in the container.
struct CommandType {
  std::type_index type;
  std::unique_ptr<ICommandEntity> (*create)();
  /// Command interfaces only: the bound class's type, or null when none is bound.
  const CommandType* (*bound)(dreeve::IObjectResolver& resolver) = nullptr;
  /// A readable name of `type`, for errors.
  const char* name = "";

  template <class T>
  requires std::derived_from<T, ICommandEntity> && std::default_initializable<T>
  static CommandType Of() {
    return {std::type_index(typeid(T)), [] { return std::unique_ptr<ICommandEntity>(std::make_unique<T>()); }, nullptr,
            typeid(T).name()};
  }

  template <class I>
  requires std::derived_from<I, ICommandEntity> && std::is_abstract_v<I>
  static CommandType OfInterface() {
    return {std::type_index(typeid(I)), nullptr,
            [](dreeve::IObjectResolver& resolver) -> const CommandType* {
              const CommandBinding<I>* binding = resolver.TryResolve<CommandBinding<I>>();
              return binding != nullptr ? &binding->command : nullptr;
            },
            typeid(I).name()};
  }
};

template <class I>
struct CommandBinding {
  static_assert(std::is_abstract_v<I>, "only a command interface is bound to a class");
  /// The class that runs `I`.
  CommandType command;

  template <class T>
  requires std::derived_from<T, I> && std::default_initializable<T>
  static std::unique_ptr<CommandBinding> To() {
    return std::make_unique<CommandBinding>(CommandBinding{CommandType::Of<T>()});
  }
};

/// Hands out the single instance of a command class. The templated call forwards to one virtual
/// core, since C++ has no virtual member templates.
class ICommandFactory {
 public:
  virtual ~ICommandFactory() = default;

  /// The one instance of exactly `T`, made (and injected) on first request. The reference stays
  /// valid for the factory's life.
  template <class T>
  requires std::derived_from<T, ICommandEntity> && std::default_initializable<T> T& GetCommand() {
    return dynamic_cast<T&>(GetCommand(CommandType::Of<T>()));
  }

  /// The instance cached under exactly `type.type`, or a new one made with `type.create`,
  /// injected and cached under its run-time type. For a command interface, the one instance of the
  /// class bound to it (also cached under the interface); `std::logic_error` when none is bound.
  /// Errors of the injection reach the caller and cache nothing.
  virtual ICommandEntity& GetCommand(const CommandType& type) = 0;
};

}  // namespace TolvarGames::Command::Interfaces
