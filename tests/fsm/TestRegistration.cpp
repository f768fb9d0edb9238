/*
 * Registers the FSM types in the global type registry, through a Registries that lasts one call.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/fsm/FsmRegistration.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  TolvarGames::Velmora::RegisterFsm(registries);
}
