#pragma once

#include <memory>

#include "engine/tasks/Task.h"
#include "game/game_data/IAssetBalance.h"

namespace GameData {

/// Fills the balance store from authored content.
class IBalanceLoader {
 public:
  virtual ~IBalanceLoader() = default;
  /// Completes with the filled store (which outlives the loader); fails with the content
  /// system's error.
  virtual dreeve::Task<IAssetBalance*> LoadBalanceAsync() = 0;
};

}  // namespace GameData
