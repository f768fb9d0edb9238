#pragma once

namespace Player {
class IPlayerCharacterBrain;
}

namespace Mining {

/// The player's look for something to mine, as its brain calls it each frame it is not
/// fighting. Found beside the brain; the search itself comes with the mining code.
class IPlayerInteractionComponent {
 public:
  virtual ~IPlayerInteractionComponent() = default;

  /// The search of one frame for `interactedCharacter` (for the current call only).
  virtual void CheckForInteractables(Player::IPlayerCharacterBrain& interactedCharacter) = 0;
};

}  // namespace Mining
