#pragma once

#include <memory>
#include <string>

#include "game/game_data/MaterialStackCollection.h"
#include "game/save_load/IStateObjectData.h"

namespace SaveLoad {

/// A building foundation's stage and what was paid toward the next one (level file).
class BuildingFoundationStateData final : public IStateObjectData, public ISceneData {
 public:
  /// `materials` null is taken as an empty collection.
  BuildingFoundationStateData(std::string id, std::string sceneName, int buildingStageLevel,
                              std::shared_ptr<GameData::MaterialStackCollection> materials)
      : BuildingStageLevel(buildingStageLevel),
        Materials(materials ? std::move(materials) : std::make_shared<GameData::MaterialStackCollection>()),
        id_(std::move(id)),
        sceneName_(std::move(sceneName)) {}

  int BuildingStageLevel = 0;
  std::shared_ptr<GameData::MaterialStackCollection> Materials;  ///< never null

  const std::string& Id() const override { return id_; }
  const std::string& SceneName() const override { return sceneName_; }

 private:
  std::string id_;
  std::string sceneName_;
};

}  // namespace SaveLoad
