#pragma once

#include "game/contracts/IWeaponedCharacterBrain.h"
#include "game/game_data/ToolObject.h"

namespace Player {

/// The player's brain as the mining code sees it: a weaponed brain that can start a mining swing.
class IPlayerCharacterBrain : public IWeaponedCharacterBrain {
 public:
  /// Starts a swing with `toolForMining` (a catalog asset, read during the call only): shows its
  /// tool model, arms the tool hit component with its record and plays its mining animation.
  virtual void StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset& toolForMining) = 0;
};

}  // namespace Player
