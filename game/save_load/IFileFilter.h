#pragma once

#include <string>
#include <vector>

#include "game/save_load/IStateObjectData.h"

namespace SaveLoad {

/// Where save files lie and which record goes to which file.
class IFileFilter {
 public:
  virtual ~IFileFilter() = default;
  virtual std::string GetDefaultFolder() const = 0;
  /// The file of `record`. Throws std::invalid_argument when the record would name a file outside
  /// the save folder or a name that is not a valid file name.
  virtual std::string GetFilePathFor(const IStateObjectData& record) const = 0;
  /// The files to read at a load, in a fixed order.
  virtual std::vector<std::string> GetAllFilesToRead() const = 0;
  /// The reset: takes every file that GetAllFilesToRead lists out of the game's reach, and nothing
  /// else. The game's filters keep each one as "<name>.unreadable" (see `KeepAsUnreadable`), so a
  /// reset never destroys a player's progress; the name says what the reset means to the game.
  virtual void DeleteAllFiles() = 0;
};

}  // namespace SaveLoad
