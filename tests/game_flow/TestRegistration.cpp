/*
 * Fills the global type and injection registries for these tests, game flow types first, then the
 * test-only ones.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_flow/GameFlowRegistration.h"

namespace GameFlow::test {
// No header declares this, so namespace and signature must match the definition in
// StartupTraceTest.cpp or linking fails.
void RegisterStartupTraceTestTypes(dreeve::Registries& registries);
}
namespace GameFlowTest {
void RegisterGameFlowTestTypes(dreeve::Registries& registries);
}

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  GameFlow::RegisterGameFlow(registries);
  GameFlow::test::RegisterStartupTraceTestTypes(registries);
  GameFlowTest::RegisterGameFlowTestTypes(registries);
}
