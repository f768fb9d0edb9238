#pragma once

namespace Player {
class IPlayerCharacterBrain;
}

namespace Mining {

/// The player's look for something to mine, as its brain calls it each frame it is not
/// fighting. Found beside the brain; implemented by the mining's `PlayerInteractionComponent`.
class IPlayerInteractionComponent {
 public:
  virtual ~IPlayerInteractionComponent() = default;

  /// The search of one frame for `interactedCharacter` (for the current call only).
  virtual void CheckForInteractables(Player::IPlayerCharacterBrain& interactedCharacter) = 0;
};

}  // namespace Mining
