/*
 * Finds the level scope in the active scene and gives its container the player brain that the
 * scene was authored with.
 */
#include "game/game_flow/LevelDIContainer.h"

#include <stdexcept>

#include "engine/di/ContainerBuilder.h"
#include "game/foundation/components/SceneObjectUtils.h"
#include "game/player/PlayerCharacterBrain.h"

namespace GameFlow {

LevelDIContainer* LevelDIContainer::FindInActiveScene() {
  return Foundation::SceneObjectUtils::GetComponentFromObjectInScene<LevelDIContainer>(SCENE_PATH);
}

void LevelDIContainer::Configure(dreeve::ContainerBuilder& builder) {
  ::Player::PlayerCharacterBrain* player = Player.Get();
  if (player == nullptr)
    throw std::runtime_error("[LevelDIContainer] the level scope has no baked \"Player\" (a PlayerCharacterBrain)");
  // Registered by reference: the brain remains a component of the scene.
  builder.RegisterInstance(*player);
}

}  // namespace GameFlow
