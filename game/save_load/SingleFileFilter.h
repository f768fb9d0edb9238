#pragma once

#include <string>

#include "game/save_load/IFileFilter.h"

namespace SaveLoad {

/// Every record in one file, "saveFile.json", in the folder of GetDefaultFolder (relative to the
/// working directory by default). Not used by the game.
class SingleFileFilter : public IFileFilter {
 public:
  static constexpr const char* FILE_PATH = "saveFile.json";

  std::string GetDefaultFolder() const override { return ""; }
  std::string GetFilePathFor(const IStateObjectData&) const override { return GetDefaultFolder() + FILE_PATH; }
  std::vector<std::string> GetAllFilesToRead() const override { return {GetDefaultFolder() + FILE_PATH}; }
  /// Keeps the file, when there is one, as "saveFile.json.unreadable".
  void DeleteAllFiles() override;
};

/// The single file in the persistent data folder.
class PersistentDataPathSingleFileFilter final : public SingleFileFilter {
 public:
  PersistentDataPathSingleFileFilter();
  explicit PersistentDataPathSingleFileFilter(std::string persistentDataFolder)
      : folder_(std::move(persistentDataFolder)) {}
  std::string GetDefaultFolder() const override { return folder_ + "/"; }

 private:
  std::string folder_;
};

}  // namespace SaveLoad
