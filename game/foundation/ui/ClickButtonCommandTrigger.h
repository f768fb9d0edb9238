#pragma once

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace Foundation {

/// Binds a button to the UI's click sound: an authored event (a button's "onClick") calls
/// `Execute`, which runs `ClickButtonCommand` (the sound "ButtonClick") through the command runner.
/// `IInjectable`: the views' factory injects it with the rest of the view.
///
/// Content type "ClickButtonCommandTrigger", method "Execute".
class ClickButtonCommandTrigger final : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  /// The injection method; the runner outlives every view.
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner& commandRunner);
  /// Runs `ClickButtonCommand`; nothing before the injection.
  void Execute();

 private:
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
};

}  // namespace Foundation
