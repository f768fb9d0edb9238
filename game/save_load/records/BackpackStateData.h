#pragma once

#include <string>
#include <vector>

#include "game/game_data/MaterialStack.h"
#include "game/save_load/IStateObjectData.h"

namespace Script::SaveLoad::StateObjectsData {

/// The backpack's saved record (main file).
class BackpackStateData final : public ::SaveLoad::IStateObjectData {
 public:
  static constexpr const char* BACKPACK_ID = "Backpack";

  int Level = 1;
  std::vector<GameData::MaterialStack> Content;  ///< one stack per material held

  const std::string& Id() const override {
    static const std::string id = BACKPACK_ID;
    return id;
  }
};

}  // namespace Script::SaveLoad::StateObjectsData
