/*
 * Registers the effect types in the global type registry, where tests can find them.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/fx/FxRegistration.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  dreeve::RegisterFx(registries);
}
