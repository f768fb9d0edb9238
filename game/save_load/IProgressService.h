#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "game/save_load/IHaveState.h"
#include "game/save_load/ILoadPriority.h"

namespace SaveLoad {

using RecordList = std::vector<std::shared_ptr<IStateObjectData>>;

/// The registry of state owners, by fixed id in registration order. Owners are kept by handle; an
/// owner destroyed without unregistering is skipped from then on.
class IProgressService {
 public:
  virtual ~IProgressService() = default;
  /// Registers `owner` (not null) under `id`; an id registered again keeps its place with the new owner.
  virtual void RegisterHaveStateObject(const std::string& id, IHaveState* owner) = 0;
  virtual void UnregisterHaveStateObject(const std::string& id) = 0;
  virtual void RegisterBeforeGettingProgressLogic(IProgressCallbackReceiver* receiver) = 0;
  virtual void UnregisterBeforeGettingProgressLogic(IProgressCallbackReceiver* receiver) = 0;
  virtual void CleanUpHaveStateObjects() = 0;
  /// A new record of every owner in registration order. An owner whose `GetState` fails (or gives
  /// none) is logged and keeps the record it had at the last load or save, so its saved progress is
  /// not lost; the others are collected as usual. The list is refilled by the next call.
  virtual const RecordList& GetAllStateObjects() = 0;
  /// Hands each registered owner, one after another, the first record with its id, or its initial
  /// state. `priority` may be null. An owner's failure ends the task with that error.
  virtual dreeve::Task<> UpdateStateAsync(RecordList records, const ILoadPriority* priority) = 0;
  virtual void InvokeBeforeGetState() = 0;
  /// The records handed out by the last load, kept apart from what saves collect since: an owner
  /// made after the load (the chest spawner, at the level's first gameplay entry) finds its saved
  /// record here. Valid until the next load.
  virtual const RecordList& GetLoadedStateObjects() const = 0;
};

}  // namespace SaveLoad
