#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/contracts/ISceneLoader.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/game_data/IAssetBalance.h"
#include "game/save_load/IProgressService.h"
#include "game/save_load/records/ChestSpawnerData.h"
#include "game/treasure/Chest.h"
#include "game/treasure/IChestSpawnerService.h"

namespace Treasure {

/// The game's chest spawner (see `IChestSpawnerService`). It registers as "ChestSpawner" when it
/// is made, which in the game is at the level's first gameplay entry, after the start-up load;
/// it then restores the record that load read for it, when that record's scene is the active one,
/// with the restore procedure (in order, snapped to the mesh, under their saved ids).
///
/// The table holds chests by handle: a chest that died with its level (a restart) is skipped and
/// dropped when the state is taken, so a save never fails on it nor writes it. While a restore
/// runs, the chests it has not made yet are part of the state, so a save then loses none.
/// Its routines are bound to its lifetime. Main thread only.
class ChestSpawnerService final : public IChestSpawnerService {
 public:
  ChestSpawnerService(SaveLoad::IProgressService& progressService, Foundation::IAssetProvider& assetProvider,
                      GameData::IAssetBalance& balance, GameFlow::ISceneLoader& sceneLoader);

  dreeve::Task<Chest*> SpawnChest(std::string id, std::string prefabKey, dreeve::Vector3 position,
                                  dreeve::Quaternion rotation,
                                  dreeve::Ref<GameData::DropCollectionBalanceAsset> dropBalance,
                                  bool samplePosition) override;
  dreeve::Task<Chest*> SpawnChest(std::string id, std::string prefabKey, dreeve::Vector3 position,
                                  dreeve::Quaternion rotation, std::string dropCollectionId,
                                  bool samplePosition) override;
  void PerformChestOpened(Chest* chest) override;

  /// Waits one frame; the table keeps what it holds.
  dreeve::Task<> InitState() override;
  /// The active scene's name and one entry per live chest in the table's order (dead ones are
  /// dropped here), then the chests a restore has still to make.
  std::shared_ptr<SaveLoad::IStateObjectData> GetState() override;
  /// Waits one frame, then makes the record's chests one after another (a record of another type
  /// restores nothing). A chest that cannot be made is logged and the next one is made.
  dreeve::Task<> SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) override;

  /// The live chests in the table now (for the status line and tests).
  int ChestsCount() const;
  /// The chests restores have still to make.
  int PendingCount() const { return static_cast<int>(pending.size()); }

 private:
  dreeve::Task<Chest*> InstantiateChest(std::string prefabKey, dreeve::Vector3 position, dreeve::Quaternion rotation,
                                        bool samplePosition);
  void Keep(Chest& chest);

  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
  GameData::IAssetBalance& balance;
  GameFlow::ISceneLoader& sceneLoader;
  std::vector<std::pair<std::string, dreeve::Ref<Chest>>> chests;
  /// Chests of records being restored, not made yet, each under a serial of its own.
  std::vector<std::pair<std::uint64_t, SaveLoad::ChestData>> pending;
  std::uint64_t nextPending = 0;
};

}  // namespace Treasure
