/*
 * Registers the DI types and those of two test files with the global type and injection
 * registries.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/DiRegistration.h"
#include "engine/di/InjectionRegistry.h"

namespace dreeve {
// Declared by hand; the signatures must match the definitions in the test files, or linking fails.
void RegisterScopeContentTestTypes(Registries& registries);
void RegisterInjectionTestTypes(Registries& registries);
}  // namespace dreeve

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  dreeve::RegisterDi(registries);
  dreeve::RegisterScopeContentTestTypes(registries);
  dreeve::RegisterInjectionTestTypes(registries);
}
