#pragma once

namespace TolvarGames::TileMapSystem::Interfaces {

/// Something the map's validation checks (a tool step, never during play).
class IValidatable {
 public:
  virtual ~IValidatable() = default;
  /// True when valid; when invalid, every reason has already been written to the log as an error.
  virtual bool ValidateWithLog() = 0;
};

}  // namespace TolvarGames::TileMapSystem::Interfaces
