#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/save_load/IStateObjectData.h"
#include "game/save_load/records/Vector3Data.h"

namespace SaveLoad {

/// One unopened chest.
struct ChestData {
  std::string PrefabKey;                        ///< the chest's template key
  std::optional<std::string> DropCollectionId;  ///< none when the chest has no drop collection
  Vector3Data Position;
  Vector3Data Rotation;  ///< Euler angles in degrees, each in [0, 360)
  std::string Id;        ///< "Chest_" + a new GUID
};

/// A level's unopened chests (level file).
class ChestSpawnerData final : public IStateObjectData, public ISceneData {
 public:
  static constexpr const char* CHEST_SPAWNER_ID = "ChestSpawner";

  ChestSpawnerData(std::string sceneName, std::vector<ChestData> chests)
      : chests_(std::move(chests)), sceneName_(std::move(sceneName)) {}

  const std::vector<ChestData>& Chests() const { return chests_; }
  const std::string& Id() const override {
    static const std::string id = CHEST_SPAWNER_ID;
    return id;
  }
  const std::string& SceneName() const override { return sceneName_; }

 private:
  std::vector<ChestData> chests_;
  std::string sceneName_;
};

}  // namespace SaveLoad
