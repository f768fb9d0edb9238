#pragma once

#include <vector>

#include "game/save_load/IHaveState.h"

namespace SaveLoad {

/// Orders the owners before a load hands them their records.
class ILoadPriority {
 public:
  virtual ~ILoadPriority() = default;
  /// Sorts in place; the owners are valid for the current call.
  virtual void SortByPriority(std::vector<IHaveState*>& owners) const = 0;
};

}  // namespace SaveLoad
