#include "game/save_load/SaveLoadService.h"

#include <new>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/save_load/SaveFormatError.h"

namespace SaveLoad {

SaveLoadService::SaveLoadService(IProgressService& progressService, ISerializeProvider<std::string>& serializer,
                                 IDataManagementProvider<std::string>& storage, IFileFilter& fileFilter)
    : storage_(storage), fileFilter_(fileFilter), progressService_(progressService), serializer_(serializer) {}

void SaveLoadService::SaveProgress() {
  progressService_.InvokeBeforeGetState();
  const RecordList records = progressService_.GetAllStateObjects();
  stateContainers_.clear();
  for (const auto& record : records) {
    std::string path;
    try {
      path = fileFilter_.GetFilePathFor(*record);
    } catch (const std::invalid_argument& e) {
      dreeve::Log::Error(std::string(e.what()) + "; the record is not saved");
      continue;
    }
    StateContainer* container = nullptr;
    for (auto& [p, c] : stateContainers_)
      if (p == path) container = &c;
    if (container == nullptr) container = &stateContainers_.emplace_back(path, StateContainer{}).second;
    container->AddStateObject(record);
  }
  // A file that cannot be written (a read-only or vanished folder, a folder in its place) keeps
  // its previous content; the other files are still written, and the one error names them all.
  std::string failures;
  for (auto& [path, container] : stateContainers_) {
    const std::string text = SerializeFile(path, container);
    if (text.empty()) continue;
    try {
      storage_.SaveObjectIntoDataLocation(path, text);
    } catch (const std::exception& e) {
      failures += (failures.empty() ? "" : "; ") + std::string(e.what());
    }
  }
  if (!failures.empty()) throw std::runtime_error(failures);
}

std::string SaveLoadService::SerializeFile(const std::string& path, StateContainer& container) const {
  try {
    return serializer_.Serialize(&container);
  } catch (const SaveFormatError&) {
    // Find the records that cannot be written and leave only them out.
    std::vector<std::shared_ptr<IStateObjectData>> kept;
    for (const auto& record : *container.StateObjects) {
      StateContainer alone;
      alone.AddStateObject(record);
      try {
        (void)serializer_.Serialize(&alone);
        kept.push_back(record);
      } catch (const SaveFormatError& e) {
        dreeve::Log::Error("[SaveLoad] Record '" + (record ? record->Id() : std::string()) + "' of '" + path +
                           "' cannot be saved: " + e.what());
      }
    }
    if (kept.empty()) return {};
    container.StateObjects = std::move(kept);
    return serializer_.Serialize(&container);
  }
}

dreeve::Task<> SaveLoadService::LoadProgressAsync(const ILoadPriority* priority) {
  const std::vector<std::string> paths = fileFilter_.GetAllFilesToRead();
  RecordList records;
  const auto reset = [this](const std::string& path, const std::string& why) {
    dreeve::Log::Error("[SaveLoad] Save file '" + path + "' is unreadable: " + why);
    dreeve::Log::Info("Reseting progress");
    DeleteProgress();
  };
  for (const auto& path : paths) {
    // Whatever stops a file from being read (damage, a read error, a file too large, memory
    // running out) takes the same way: the file is named, every save file is kept aside, and the
    // start-up goes on with what was read before.
    try {
      const std::string text = storage_.ReadDataLocation(path);
      auto container = serializer_.Deserialize<StateContainer>(text);
      if (container && container->StateObjects)
        for (auto& r : *container->StateObjects) records.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
      reset(path, "not enough memory to read it");
    } catch (const std::exception& e) {
      reset(path, e.what());
    }
  }
  co_await progressService_.UpdateStateAsync(std::move(records), priority);
}

}  // namespace SaveLoad
