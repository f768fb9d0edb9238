#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/save_load/IProgressService.h"

namespace SaveLoad {

/// The game's registry of state owners. One global instance for the run.
class ProgressService final : public IProgressService {
 public:
  void RegisterHaveStateObject(const std::string& id, IHaveState* owner) override;
  void UnregisterHaveStateObject(const std::string& id) override;
  void RegisterBeforeGettingProgressLogic(IProgressCallbackReceiver* receiver) override;
  void UnregisterBeforeGettingProgressLogic(IProgressCallbackReceiver* receiver) override;
  void CleanUpHaveStateObjects() override { haveStateObjects_.clear(); }
  const RecordList& GetAllStateObjects() override;
  dreeve::Task<> UpdateStateAsync(RecordList records, const ILoadPriority* priority) override;
  void InvokeBeforeGetState() override;
  const RecordList& GetLoadedStateObjects() const override { return loadedState_; }

  /// The ids of the registered owners, in registration order (the order the load hands records in).
  std::vector<std::string> RegisteredIds() const {
    std::vector<std::string> ids;
    for (const auto& entry : haveStateObjects_) ids.push_back(entry.first);
    return ids;
  }
  /// The records of the last load, then of the last save.
  const RecordList& CachedState() const { return cachedState_; }

 private:
  std::vector<std::pair<std::string, dreeve::Ref<IHaveState>>> haveStateObjects_;
  std::vector<dreeve::Ref<IProgressCallbackReceiver>> beforeGettingProgressList_;
  RecordList cachedState_;
  RecordList loadedState_;
};

}  // namespace SaveLoad
