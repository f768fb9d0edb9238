#pragma once

#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/tasks/Task.h"
#include "game/save_load/IStateObjectData.h"

namespace SaveLoad {

/// A state owner: something whose state outlives a run. It registers with the progress service
/// under a fixed id; the registry keeps a handle (`dreeve::Ref<IHaveState>`, through the owner's
/// `LifetimeOwner` base) that reads empty once the owner is destroyed.
class IHaveState : public virtual dreeve::LifetimeOwner {
 public:
  /// Resets to the initial state.
  virtual dreeve::Task<> InitState() = 0;
  /// A new record of the current state, owned by the caller. Never null for a working owner.
  virtual std::shared_ptr<IStateObjectData> GetState() = 0;
  /// Adopts a record (which may be of another type than the owner expects).
  virtual dreeve::Task<> SetStateAsync(std::shared_ptr<IStateObjectData> record) = 0;
};

/// Told before a save collects records. Kept by handle, like a state owner.
class IProgressCallbackReceiver : public virtual dreeve::LifetimeOwner {
 public:
  virtual void PreSave() = 0;
};

}  // namespace SaveLoad
