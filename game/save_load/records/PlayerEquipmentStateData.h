#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/save_load/IStateObjectData.h"

namespace SaveLoad {

/// The player's tools (main file).
class PlayerEquipmentStateData final : public IStateObjectData {
 public:
  static constexpr const char* PLAYER_EQUIPMENT_ID = "PlayerEquipment";

  /// The owned tool ids, a set in insertion order (no repeated id); none until the owner sets it.
  std::optional<std::vector<std::string>> Tools;

  const std::string& Id() const override {
    static const std::string id = PLAYER_EQUIPMENT_ID;
    return id;
  }
};

}  // namespace SaveLoad
