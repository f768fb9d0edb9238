#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/save_load/IStateObjectData.h"

namespace SaveLoad {

/// The root of one save file: the records of that file in collection order.
class StateContainer {
 public:
  /// Absent until the first record is added (a file may also hold none).
  std::optional<std::vector<std::shared_ptr<IStateObjectData>>> StateObjects;

  void AddStateObject(std::shared_ptr<IStateObjectData> record) {
    if (!StateObjects) StateObjects.emplace();
    StateObjects->push_back(std::move(record));
  }
};

}  // namespace SaveLoad
