/*
 * Works out the direction from the player to the source and throws one piece that way through
 * SpawnMaterialCommand. The player's position is read on each call, so the throw depends on where
 * the player stands at that moment. The mesh search and the jump are left to the command it runs.
 */
#include "game/mining/SpawnMaterialOppositePlayerCommand.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/mining/SpawnMaterialCommand.h"

namespace Mining {

void SpawnMaterialOppositePlayerCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<SpawnMaterialOppositePlayerCommand>("SpawnMaterialOppositePlayerCommand")
      .Field("dropMaterialRange", &SpawnMaterialOppositePlayerCommand::dropMaterialRange);
}

void SpawnMaterialOppositePlayerCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&SpawnMaterialOppositePlayerCommand::Construct);
}

void SpawnMaterialOppositePlayerCommand::Construct(GameFlow::ICharactersFactory* characters,
                                                   TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  charactersFactory = characters;
  commandRunner = runner;
}

void SpawnMaterialOppositePlayerCommand::Execute(SpawnMaterialOppositePlayerPayload payload) {
  // Stays zero when there is no factory, player or body, which makes a drop without an offset.
  dreeve::Vector3 away(0.f);
  ::Player::ICharacterBrain* player = charactersFactory != nullptr ? charactersFactory->Player() : nullptr;
  if (dreeve::GameObject* body = player != nullptr ? player->SceneObject() : nullptr) {
    const dreeve::Vector3 offset = payload.SpawnPosition - body->transform()->Position();
    const float length = glm::length(offset);
    // Keeps a player standing on the source from causing a division by zero.
    if (length > 0.00001f) away = offset / length;
  }
  // A player at (0, 0, 0) and a source at (3, 0, 4) give away = (0.6, 0, 0.8), and a range of 2
  // makes the offset (1.2, 1.6).
  commandRunner->Execute<SpawnMaterialCommand>(
      SpawnMaterialPayload{payload.MaterialToSpawn, payload.MaterialAmount, payload.SpawnPosition,
                           dreeve::Vector2(away.x * dropMaterialRange, away.z * dropMaterialRange)});
}

}  // namespace Mining
