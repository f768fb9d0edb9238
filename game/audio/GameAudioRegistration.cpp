/*
 * Registers the game's audio types for content loading and injection, with the engine's audio
 * registered first.
 */
#include "game/audio/GameAudioRegistration.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/audio/PlayOneShotSound.h"
#include "game/audio/SoundContainer.h"

namespace Audio {

void RegisterGameAudio(dreeve::Registries& registries) {
  // When `Begin` returns false, nothing below is registered.
  if (!registries.Begin("GameAudio")) return;
  dreeve::RegisterAudio(registries);

  dreeve::TypeRegistry& registry = registries.types;
  SoundContainer::RegisterContentTypes(registry);
  // Content refers to the component, field and method by these strings, so renaming one breaks the
  // content that uses it.
  registry.RegisterComponent<PlayOneShotSound>("PlayOneShotSound")
      .Field("soundContainer", &PlayOneShotSound::soundContainer)
      .Method("PlayOneShot", &PlayOneShotSound::PlayOneShot);

  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&PlayOneShotSound::Construct);
}

}  // namespace Audio
