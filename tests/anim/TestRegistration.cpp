/*
 * Fills the global TypeRegistry with the animation module's registrations, through a local
 * Registries.
 */
#include "tests/support/TestRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  dreeve::RegisterAnim(registries);
}
