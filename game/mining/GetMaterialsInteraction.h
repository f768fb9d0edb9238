#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/IGetMaterialsInteraction.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace Mining {

/// Picks up the material pieces the player walks over. Only the member the player's brain calls
/// is here, storing what it is given; its behaviour (the pickup sensor and the pickup command)
/// comes with the mining/combat code.
class GetMaterialsInteraction : public dreeve::Component, public IGetMaterialsInteraction {
 public:
  /// Keeps the player's brain (as a handle) and the command runner (a global service that
  /// outlives the level).
  void Initialize(Player::ICharacterBrain* characterBrain,
                  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner) override;

  /// The brain given last; empty once it is destroyed. For the current call only.
  Player::ICharacterBrain* CharacterBrain() const { return characterBrain.Get(); }
  TolvarGames::Command::Interfaces::ICommandRunner* CommandRunner() const { return commandRunner; }

 private:
  dreeve::Ref<Player::ICharacterBrain> characterBrain;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
};

}  // namespace Mining
