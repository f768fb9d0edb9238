#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/core/Lifetime.h"
#include "engine/tasks/Task.h"
#include "game/foundation/commands/IAsyncCommand.h"
#include "game/foundation/commands/IAsyncCommandWithPayload.h"
#include "game/foundation/commands/ICommand.h"
#include "game/foundation/commands/ICommandFactory.h"
#include "game/foundation/commands/ICommandWithPayload.h"

namespace TolvarGames::Command::Interfaces {

/// Runs the single instance of a command class at once, on the caller's frame: no queue, no
/// catching, no guard against nesting (a command may run others from its own `Execute`). Errors
/// of a command reach the caller unchanged. A cached command costs one lookup and no allocation.
///
///     commandRunner.Execute<RestartCommand>();
///     commandRunner.Execute<SpawnMaterialsInRangeCommand>(SpawnMaterialsInRangePayload{...});
///
/// The templated calls forward to one virtual core (`ResolveCommand`). A component that keeps the
/// runner holds it as `dreeve::Ref<ICommandRunner>`.
class ICommandRunner : public virtual dreeve::LifetimeOwner {
 public:
  virtual ~ICommandRunner() = default;

  template <class T>
  requires std::derived_from<T, ICommand> && std::default_initializable<T>
  void Execute() { static_cast<ICommand&>(Resolve<T>()).Execute(); }

  /// Runs the class bound to the command interface `T` (see `CommandBinding`).
  template <class T>
  requires std::derived_from<T, ICommand> && std::is_abstract_v<T>
  void Execute() { dynamic_cast<ICommand&>(ResolveCommand(CommandType::OfInterface<T>())).Execute(); }

  template <class TCommand, class TPayload>
  requires std::derived_from<TCommand, ICommandWithPayload<TPayload>> && std::default_initializable<TCommand>
  void Execute(TPayload payload) {
    static_cast<ICommandWithPayload<TPayload>&>(Resolve<TCommand>()).Execute(std::move(payload));
  }

  /// Finishes when the command's task finishes; fails with its error.
  template <class T>
  requires std::derived_from<T, IAsyncCommand> && std::default_initializable<T> dreeve::Task<> ExecuteAsync() {
    return static_cast<IAsyncCommand&>(Resolve<T>()).ExecuteAsync();
  }

  template <class TCommand, class TPayload>
  requires std::derived_from<TCommand, IAsyncCommandWithPayload<TPayload>> && std::default_initializable<TCommand>
      dreeve::Task<> ExecuteAsync(TPayload payload) {
    return static_cast<IAsyncCommandWithPayload<TPayload>&>(Resolve<TCommand>()).ExecuteAsync(std::move(payload));
  }

 protected:
  /// The single instance of exactly `type.type` (see `ICommandFactory::GetCommand`).
  virtual ICommandEntity& ResolveCommand(const CommandType& type) = 0;

 private:
  template <class T>
  T& Resolve() {
    return dynamic_cast<T&>(ResolveCommand(CommandType::Of<T>()));
  }
};

}  // namespace TolvarGames::Command::Interfaces
