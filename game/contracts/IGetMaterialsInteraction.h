#pragma once

namespace Player {
class ICharacterBrain;
}

namespace TolvarGames::Command::Interfaces {
class ICommandRunner;
}

namespace Mining {

/// The player's pickup of material pieces, as the brain sets it up. Implemented by the mining's
/// `GetMaterialsInteraction`.
class IGetMaterialsInteraction {
 public:
  virtual ~IGetMaterialsInteraction() = default;

  /// Gives the pickup the player's brain (kept as a handle) and the command runner (a global
  /// service that outlives the level). Called at each injection of the brain.
  virtual void Initialize(Player::ICharacterBrain* characterBrain,
                          TolvarGames::Command::Interfaces::ICommandRunner* commandRunner) = 0;
};

}  // namespace Mining
