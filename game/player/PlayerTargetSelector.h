#pragma once

#include "engine/core/Object.h"
#include "game/contracts/IWeaponedCharacterBrain.h"
#include "game/contracts/LookAtTargetSelector.h"

namespace Player {

/// The nearest-enemy selector bound to the player's brain; all selection is the base's.
class PlayerTargetSelector : public Combat::LookAtTargetSelector {
 public:
  /// The player's brain (content field "playerBrain").
  dreeve::Ref<IWeaponedCharacterBrain> playerBrain;

  IWeaponedCharacterBrain* Brain() override { return playerBrain.Get(); }
};

}  // namespace Player
