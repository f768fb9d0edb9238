#pragma once

#include "game/game_data/BalanceEnums.h"
#include "game/game_data/ToolObject.h"

namespace Mining {

class IReqiuredToolInteractableObject;

/// Whether a tool can mine something.
class ToolObjectExtensions {
 public:
  ToolObjectExtensions() = delete;

  /// The tool is of the object's required type and at least as strong as it requires.
  static bool IsSuitableFor(const TolvarGame::Balance::Halvern::ToolObject& tool,
                            const IReqiuredToolInteractableObject& miningObject);
  static bool IsSuitableFor(const TolvarGame::Balance::Halvern::ToolObject& tool,
                            TolvarGame::Balance::Halvern::ToolType type, int power);
};

}  // namespace Mining
