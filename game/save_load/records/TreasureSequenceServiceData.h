#pragma once

#include <optional>
#include <string>

#include "game/save_load/IStateObjectData.h"

namespace SaveLoad {

struct StoryTreasureSequenceData {
  int TreasureIndex = 0;
};

struct TutorialTreasureSequencesData {
  int TreasureSequenceIndex = 0;
  int TreasureIndex = 0;
};

/// Treasure sequence progress (level file). No owner makes it yet; files holding it read back.
class TreasureSequenceServiceData final : public IStateObjectData, public ISceneData {
 public:
  TreasureSequenceServiceData(std::string id, std::string sceneName)
      : id_(std::move(id)), sceneName_(std::move(sceneName)) {}

  std::optional<StoryTreasureSequenceData> StoryData;
  std::optional<TutorialTreasureSequencesData> TutorialData;

  const std::string& Id() const override { return id_; }
  const std::string& SceneName() const override { return sceneName_; }

 private:
  std::string id_;
  std::string sceneName_;
};

}  // namespace SaveLoad
