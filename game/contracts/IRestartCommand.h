#pragma once

#include "game/foundation/commands/ICommand.h"

namespace GameFlow {

/// The level restart as the views see it: the HUD's restart button runs it through the command
/// runner (`Execute<IRestartCommand>()`), which runs the game flow's restart command registered
/// under this interface.
class IRestartCommand : public TolvarGames::Command::Interfaces::ICommand {};

}  // namespace GameFlow
