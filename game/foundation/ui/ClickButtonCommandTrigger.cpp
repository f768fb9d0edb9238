/*
 * Forwards a button's event to the injected runner, naming only the command type; a click before
 * Construct is ignored.
 */
#include "game/foundation/ui/ClickButtonCommandTrigger.h"

#include "game/foundation/ui/ClickButtonCommand.h"

namespace Foundation {

void ClickButtonCommandTrigger::Construct(TolvarGames::Command::Interfaces::ICommandRunner& runner) {
  commandRunner = &runner;
}

void ClickButtonCommandTrigger::Execute() {
  if (commandRunner != nullptr) commandRunner->Execute<ClickButtonCommand>();
}

}  // namespace Foundation
