/*
 * RegisterForTests wraps the global type and injection registries in one Registries object and
 * passes it first to the foundation's registration, then to those of the test types, so all of
 * them fill the same tables.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/foundation/FoundationRegistration.h"

namespace Foundation::test {
void RegisterFoundationTestTypes(dreeve::Registries& registries);
void RegisterCommandTestTypes(dreeve::Registries& registries);
}  // namespace Foundation::test

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  Foundation::RegisterFoundation(registries);
  Foundation::test::RegisterFoundationTestTypes(registries);
  Foundation::test::RegisterCommandTestTypes(registries);
}
