#pragma once

#include "game/game_data/BalanceEnums.h"
#include "game/mining/IInteractableObject.h"

namespace Mining {

/// What can be mined: the target choice prefers the lowest priority and needs an owned tool of the
/// required type with at least the required power.
class IReqiuredToolInteractableObject : public virtual IInteractableObject {
 public:
  virtual int InteractionPriority() const = 0;
  virtual TolvarGame::Balance::Halvern::ToolType RequiredToolType() const = 0;
  virtual int RequiredToolPower() const = 0;
};

}  // namespace Mining
