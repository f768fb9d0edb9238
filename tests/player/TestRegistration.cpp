#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/combat/CombatRegistration.h"
#include "game/mining/MiningRegistration.h"
#include "game/player/PlayerRegistration.h"

namespace Player::test {
void RegisterPlayerBrainTestTypes(dreeve::Registries& registries);
}

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  Player::RegisterPlayer(registries);
  // The player's fixtures carry the mining parts and weapon views of the libraries above it.
  Mining::RegisterMining(registries);
  Combat::RegisterCombat(registries);
  Player::test::RegisterPlayerBrainTestTypes(registries);
}
