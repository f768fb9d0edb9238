#pragma once

#include "engine/core/Component.h"

namespace Player {
class IPlayerCharacterBrain;
}

namespace Mining {

/// Looks in front of the player for something to mine. Only the member the player's brain calls
/// is here, doing nothing; its behaviour (the cone search, the delay, the interact command)
/// comes with the mining/combat code.
class PlayerInteractionComponent : public dreeve::Component {
 public:
  /// The search of one frame for `interactedCharacter` (for the current call only).
  virtual void CheckForInteractables(Player::IPlayerCharacterBrain& interactedCharacter);
};

}  // namespace Mining
