/*
 * Hands the player's transform to the camera rig as soon as the factory, the player and its scene
 * object all exist. Injection and both frame callbacks share one `Check`, which returns without
 * changing anything while a piece is missing, so the next call simply tries again.
 */
#include "game/game_ui/PlayerCamera.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/di/InjectionRegistry.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharactersFactory.h"

namespace GameUI {

void CameraFollow::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<CameraFollow>("CameraFollow")
      .Field("gamePlayVirtualCamera", &CameraFollow::gamePlayVirtualCamera);
}

void PlayerCamera::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PlayerCamera>("PlayerCamera").Field("cameraFollow", &PlayerCamera::cameraFollow);
}

void PlayerCamera::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PlayerCamera::Construct);
}

void PlayerCamera::Construct(GameFlow::ICharactersFactory* factory) {
  charactersFactory = factory;
  Check();
}

void PlayerCamera::Update() {
  if (!inited) Check();
}

void PlayerCamera::LateUpdate() {
  if (!inited) Check();
}

void PlayerCamera::Check() {
  // The factory is null until injection, and frames may run before that.
  if (inited || charactersFactory == nullptr) return;
  Player::ICharacterBrain* player = charactersFactory->Player();
  if (player == nullptr) return;
  dreeve::GameObject* body = player->SceneObject();
  if (body == nullptr) return;
  // Set only after the body is found; an earlier return keeps the polling alive.
  inited = true;
  if (CameraFollow* follow = cameraFollow.Get()) follow->SetTarget(body->transform());
}

}  // namespace GameUI
