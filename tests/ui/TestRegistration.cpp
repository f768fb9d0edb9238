/*
 * Adds the UI registrations to the global type registry through a short-lived Registries object.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/UIRegistration.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  dreeve::RegisterUI(registries);
}
