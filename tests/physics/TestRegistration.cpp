/*
 * Registers the physics component types with the global type registry, for test programs to call.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsRegistration.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  dreeve::RegisterPhysics(registries);
}
