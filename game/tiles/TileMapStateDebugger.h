#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::TileMapSystem {

class TileMap;

/// Tool component beside a `TileMap`: prints the map's state and applies a state to it, both in
/// the save files' format (the save codec: a root with "StateObjects", each record type-tagged).
class TileMapStateDebugger : public dreeve::Component {
 public:
  /// The state to apply, as the text of a save document holding a `TileMapState`.
  std::string stateFile;

  /// Tool command: logs the document of the map's `GetState()` at info level.
  void LogState();
  /// Tool command (fire-and-forget): "Please add stateFile" without a state; otherwise reads it and
  /// awaits the map's `SetStateAsync`. An unreadable text ends the command with the codec's error.
  void ApplyState();
  /// The document of the map's current state; empty without a map.
  std::string StateText() const;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  dreeve::Task<> Apply();
};

}  // namespace TolvarGames::TileMapSystem
