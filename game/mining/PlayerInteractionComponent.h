#pragma once

#include "engine/core/Component.h"
#include "game/contracts/IPlayerInteractionComponent.h"

namespace Mining {

/// Looks in front of the player for something to mine. Only the member the player's brain calls
/// is here, doing nothing; its behaviour (the cone search, the delay, the interact command)
/// comes with the mining/combat code.
class PlayerInteractionComponent : public dreeve::Component, public IPlayerInteractionComponent {
 public:
  /// The search of one frame for `interactedCharacter` (for the current call only).
  void CheckForInteractables(Player::IPlayerCharacterBrain& interactedCharacter) override;
};

}  // namespace Mining
