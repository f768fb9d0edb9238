#pragma once

#include <memory>

#include "engine/tasks/Task.h"
#include "game/save_load/IStateObjectData.h"
#include "game/save_load/TrackedLifetime.h"

namespace SaveLoad {

/// A state owner: something whose state outlives a run. It registers with the progress service
/// under a fixed id; the registry keeps a handle that reads empty once the owner is destroyed.
class IHaveState : public virtual TrackedLifetime {
 public:
  /// Resets to the initial state.
  virtual dreeve::Task<> InitState() = 0;
  /// A new record of the current state, owned by the caller. Never null for a working owner.
  virtual std::shared_ptr<IStateObjectData> GetState() = 0;
  /// Adopts a record (which may be of another type than the owner expects).
  virtual dreeve::Task<> SetStateAsync(std::shared_ptr<IStateObjectData> record) = 0;
};

/// Told before a save collects records.
class IProgressCallbackReceiver : public virtual TrackedLifetime {
 public:
  virtual void PreSave() = 0;
};

}  // namespace SaveLoad
