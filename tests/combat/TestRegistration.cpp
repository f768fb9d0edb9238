#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_flow/GameFlowRegistration.h"

void dreeve::test::RegisterForTests() {
  // The combat tests run the bundled enemy, turret and projectiles, whose templates carry types of
  // every library (the character UI of the game UI among them).
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  GameFlow::RegisterGameFlow(registries);
}
