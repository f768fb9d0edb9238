#pragma once

#include <string>
#include <vector>

#include "game/save_load/IFileFilter.h"

namespace SaveLoad {

/// The game's save files in the persistent data folder: "MainSave.save" for records of no level,
/// "Level_<scene name>.save" for each level's records. Other files of the folder (the player
/// profile "PlayerProfile.json", the files kept by a reset) are never read or touched.
class DreeveSaveFilter final : public IFileFilter {
 public:
  static constexpr const char* DEFAULT_SAVE_FILE = "MainSave";
  static constexpr const char* LEVEL_SAVE_FILE = "Level";
  static constexpr const char* EXTENSION = ".save";

  /// The platform's persistent data folder (the program's `--data` folder).
  DreeveSaveFilter();
  /// `persistentDataFolder`: the data folder (without a trailing separator).
  explicit DreeveSaveFilter(std::string persistentDataFolder) : folder_(std::move(persistentDataFolder)) {}

  std::string GetDefaultFolder() const override { return folder_ + "/"; }
  /// Throws std::invalid_argument for a scene name that holds a path separator, a control
  /// character or a character no file system takes, or that makes the name too long.
  std::string GetFilePathFor(const IStateObjectData& record) const override;
  /// Every "*.save" file directly in the folder, sorted by name; none when the folder is missing.
  /// A "*.save" that is no regular file (a folder, a FIFO, a device, a link to one or to nothing)
  /// is left out with a warning naming it.
  std::vector<std::string> GetAllFilesToRead() const override;
  /// Renames every listed file to "<name>.save.unreadable" (replacing the copy of an earlier
  /// reset), logging where each went; a rename that fails throws and ends the reset.
  void DeleteAllFiles() override;

  /// The file name (without folder) of a record.
  static std::string FileNameFor(const IStateObjectData& record);

 private:
  std::vector<std::string> List(bool warn) const;

  std::string folder_;
};

}  // namespace SaveLoad
