/*
 * Holds the current player as a handle that is set from the active level scope and cleared on
 * destruction. Creation adopts an object already in the scene rather than spawning one: it finds
 * it, warps it onto the navigation mesh and then injects it. Callers of `Player()` must allow for
 * null before creation, after destruction and when the level offers no player.
 */
#include "game/game_flow/CharactersFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/IObjectResolver.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/contracts/ICharacterState.h"
#include "game/game_flow/LevelDIContainer.h"
#include "game/player/PlayerCharacterBrain.h"

namespace GameFlow {

CharactersFactory::CharactersFactory(dreeve::IObjectResolver& diContainer, Foundation::IAssetProvider& assetProvider)
    : diContainer(diContainer), assetProvider(assetProvider) {}

::Player::ICharacterBrain* CharactersFactory::Player() {
  return player.Get();
}

void CharactersFactory::CreatePlayer() {
  LevelDIContainer* level = LevelDIContainer::FindInActiveScene();
  // Assigned before the null check so that a missing level scope also clears the player of an
  // earlier level.
  player = level != nullptr ? dreeve::Ref<::Player::ICharacterBrain>(level->Player.Get()) : nullptr;
  if (level == nullptr) return;  // the lookup has logged it
  ::Player::ICharacterBrain* brain = player.Get();
  // A brain without a scene object counts as no player, since placing and injecting both need the
  // object.
  if (brain == nullptr || brain->SceneObject() == nullptr) {
    dreeve::Log::Error("The level scope has no player to take over (field \"Player\")", level);
    player = nullptr;
    return;
  }
  dreeve::GameObject& playerObject = *brain->SceneObject();

  const dreeve::Vector3 position = playerObject.transform()->Position();
  dreeve::NavMeshHit hit;
  const dreeve::Vector3 target =
      dreeve::NavMesh::SamplePosition(position, hit, INSTANTIATE_CHARACTER_NAVIGATION_SAMPLE_THRESHOLD,
                                      dreeve::NavMesh::AllAreas)
          ? hit.position
          : position;
  ::Player::ICharacterState* state = brain->State();
  ::Player::ICharacterMovement* movement = state != nullptr ? state->Movement() : nullptr;
  // A player without a movement is logged but still kept and injected, at its baked position.
  if (movement != nullptr) {
    movement->WarpPosition(target);
  } else {
    dreeve::Log::Error("The player has no character state with a movement to place it with", &playerObject);
  }

  diContainer.InjectGameObject(playerObject);
}

void CharactersFactory::DestroyPlayer() {
  ::Player::ICharacterBrain* brain = player.Get();
  if (brain == nullptr) return;
  if (dreeve::GameObject* object = brain->SceneObject()) dreeve::Destroy(object);
  // Clearing the handle makes `Player()` null right away and turns a second call into a no-op.
  player = nullptr;
}

}  // namespace GameFlow
