/*
 * Binds the audio types to the content type registry. RegisterAudio calls each type's own
 * RegisterContentTypes, and the strings given here are the names by which content reaches the
 * component's fields and methods.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"

namespace dreeve {

void AudioSource::RegisterContentTypes(TypeRegistry& registry) {
  // Range qualifies the Field just before it, so the order of this chain matters.
  registry.RegisterComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Range(0, 1)
      .Field("pitch", &AudioSource::pitch)
      .Range(-3, 3)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void RegisterAudio(Registries& registries) {
  // A false from Begin leaves before any type is registered.
  if (!registries.Begin("Audio")) return;
  TypeRegistry& registry = registries.types;
  AudioClip::RegisterContentTypes(registry);
  AudioMixer::RegisterContentTypes(registry);
  AudioSource::RegisterContentTypes(registry);
}

}  // namespace dreeve
