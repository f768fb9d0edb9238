#pragma once

#include "game/contracts/IHaveHealth.h"
#include "game/game_data/ResourceObject.h"
#include "game/mining/IDamagable.h"
#include "game/mining/IReqiuredToolInteractableObject.h"

namespace Mining {

/// A minable resource placed in the level: its hit points are the materials it still holds.
class IResourceObject : public virtual IReqiuredToolInteractableObject, public IDamagable, public Player::IHaveHealth {
 public:
  /// Its authored resource record's asset; null when none is authored. For the current call.
  virtual TolvarGame::Balance::Halvern::ResourceObjectAsset* BalanceAsset() const = 0;
};

}  // namespace Mining
