#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/save_load/IDataManagementProvider.h"
#include "game/save_load/IFileFilter.h"
#include "game/save_load/IProgressService.h"
#include "game/save_load/ISaveLoadService.h"
#include "game/save_load/ISerializeProvider.h"
#include "game/save_load/StateContainer.h"

namespace SaveLoad {

/// The game's save/load service. Its four dependencies belong to the global scope and outlive it.
class SaveLoadService final : public ISaveLoadService {
 public:
  SaveLoadService(IProgressService& progressService, ISerializeProvider<std::string>& serializer,
                  IDataManagementProvider<std::string>& storage, IFileFilter& fileFilter);

  /// Collects a record per owner and writes one file per path, replacing each whole. A record whose
  /// file cannot be named or that cannot be written is logged and left out, and the rest is still
  /// written; files without a registered owner are left as they are. A write failure ends the save
  /// (files written before it stay written).
  void SaveProgress() override;
  /// Reads every save file at once, then hands the owners their records. A file that cannot be
  /// read or turned into a container, for any reason (damaged text, a read error, a file too
  /// large, memory running out), is logged as an error naming it, then every save file is kept
  /// aside (`DeleteProgress`) and the load goes on with the records read before it. A file that
  /// cannot be listed or kept aside ends the load with that error.
  dreeve::Task<> LoadProgressAsync(const ILoadPriority* priority) override;
  void DeleteProgress() override { fileFilter_.DeleteAllFiles(); }

 private:
  std::string SerializeFile(const std::string& path, StateContainer& container) const;

  IDataManagementProvider<std::string>& storage_;
  IFileFilter& fileFilter_;
  IProgressService& progressService_;
  ISerializeProvider<std::string>& serializer_;
  std::vector<std::pair<std::string, StateContainer>> stateContainers_;  ///< by path, first-appearance order
};

}  // namespace SaveLoad
