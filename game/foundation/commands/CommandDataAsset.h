#pragma once

#include "engine/content/Asset.h"
#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Assets {

/// Base of the commands authored as data assets (their tuning values set in content). Every
/// asset labelled "Command" is loaded when gameplay is entered, injected and cached under its own
/// class. A concrete asset command registers itself and its fields with the content type registry
/// (`RegisterAsset<T>(name).Field(...)`); an omitted field keeps its declared default.
class CommandDataAsset : public dreeve::Asset, public virtual Interfaces::ICommandEntity {};

}  // namespace TolvarGames::Command::Assets
