#pragma once

#include "game/foundation/commands/ICommandFactory.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace TolvarGames::Command::Implementation {

/// The game's command runner: asks the command factory for the instance and runs it.
class CommandRunner final : public Interfaces::ICommandRunner {
 public:
  /// `commandFactory` must outlive the runner (both are global single instances).
  explicit CommandRunner(Interfaces::ICommandFactory& commandFactory) : commandFactory(commandFactory) {}

 protected:
  Interfaces::ICommandEntity& ResolveCommand(const Interfaces::CommandType& type) override {
    return commandFactory.GetCommand(type);
  }

 private:
  Interfaces::ICommandFactory& commandFactory;
};

}  // namespace TolvarGames::Command::Implementation
