/*
 * Fills the global type and injection registries for the test program, first with the game's
 * analytics types, then with the tests' own, so that templates can name both.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/analytics/AnalyticsRegistration.h"

namespace AnalyticsTest {
void RegisterAnalyticsTestTypes(dreeve::Registries& registries);
}

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  TolvarGames::Analytics::RegisterAnalytics(registries);
  AnalyticsTest::RegisterAnalyticsTestTypes(registries);
}
