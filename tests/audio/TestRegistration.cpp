/*
 * Passes the global type and injection registries, bundled in one local object, to the game's
 * audio registration on behalf of the tests.
 */
#include "tests/support/TestRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/audio/GameAudioRegistration.h"

void dreeve::test::RegisterForTests() {
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  Audio::RegisterGameAudio(registries);
}
