#pragma once

#include <memory>

#include "game/game_data/MaterialObject.h"

namespace Mining {

/// What a material piece carries: the material record (shared with the balance store) and its units.
struct MaterialInteractionObjectState {
  std::shared_ptr<TolvarGame::Balance::Halvern::MaterialObject> BalanceObject;
  int ValueInOnePiece = 0;
};

}  // namespace Mining
