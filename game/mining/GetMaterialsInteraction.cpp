#include "game/mining/GetMaterialsInteraction.h"

#include "engine/content/TypeRegistry.h"

namespace Mining {

void GetMaterialsInteraction::Initialize(Player::ICharacterBrain* brain,
                                         TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  characterBrain = dreeve::Ref<Player::ICharacterBrain>(brain);
  commandRunner = runner;
}

}  // namespace Mining
