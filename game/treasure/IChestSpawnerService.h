#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/save_load/IHaveState.h"

namespace Treasure {

class Chest;

/// Makes chest instances, gives each its persistent id and keeps the unopened chests of the
/// running level by id; the state owner "ChestSpawner", whose record lists those chests (the
/// level's save file). A global single instance; main thread only. Chests belong to their level
/// scene: the table only refers to them, and forgets those that died with their level.
class IChestSpawnerService : public SaveLoad::IHaveState {
 public:
  /// Task: instantiates the template `prefabKey` (with injection) at `position`, snapped to the
  /// navigation mesh when `samplePosition`, turned to `rotation`; gives it `id` (a new "Chest_" id
  /// when empty, unless the template carries one) and `dropBalance`, and keeps it under its id
  /// (replacing a chest kept under that id). The chest (valid for the completing call), or null
  /// when the template made none. Fails with the catalog's error for a key without a template.
  virtual dreeve::Task<Chest*> SpawnChest(std::string id, std::string prefabKey, dreeve::Vector3 position,
                                          dreeve::Quaternion rotation,
                                          dreeve::Ref<GameData::DropCollectionBalanceAsset> dropBalance,
                                          bool samplePosition) = 0;
  /// The same with the drop collection looked up by id in the balance (none, logged, when absent).
  virtual dreeve::Task<Chest*> SpawnChest(std::string id, std::string prefabKey, dreeve::Vector3 position,
                                          dreeve::Quaternion rotation, std::string dropCollectionId,
                                          bool samplePosition) = 0;
  /// Forgets the chest kept under `chest`'s id, if any.
  virtual void PerformChestOpened(Chest* chest) = 0;
};

}  // namespace Treasure
