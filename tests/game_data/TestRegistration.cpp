/*
 * Fills the global type registry with the game data types, through a short-lived Registries
 * object.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/game_data/GameDataRegistration.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  GameData::RegisterGameData(registries);
}
