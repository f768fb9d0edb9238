/*
 * Looks up sound and music containers by key in the content catalog and keeps each answer, a
 * container or null, in the cache of the getter that asked. Both getters go through `Find`, and
 * the destructor gives back what the caches hold. The mixer bypasses the caches, so each
 * `GetAudioMixer` call is a load of its own that the caller has to release.
 */
#include "game/audio/AudioDatabase.h"

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Audio {

AudioDatabase::~AudioDatabase() {
  auto* catalog = dreeve::Engine::FindCurrentSystem<dreeve::ContentCatalog>();
  if (catalog == nullptr) return;
  // A key asked for through both getters sits in both caches with one load each, so it is released
  // once per cache.
  for (Cache* cache : {&soundContainers, &musicContainers})
    for (auto& [key, container] : *cache) catalog->Release(container.Get());
}

ISoundContainer* AudioDatabase::GetSoundContainer(const std::string& soundContainerId) {
  return Find(soundContainers, soundContainerId);
}

ISoundContainer* AudioDatabase::GetMusicContainer(const std::string& soundContainerId) {
  return Find(musicContainers, soundContainerId);
}

ISoundContainer* AudioDatabase::Find(Cache& cache, const std::string& key) {
  if (key.empty()) return nullptr;
  if (auto it = cache.find(key); it != cache.end()) return it->second.Get();
  dreeve::ContentCatalog& catalog = dreeve::ContentCatalog::Current();
  SoundContainer* container = nullptr;
  if (catalog.FindEntry(key) == nullptr) {
    dreeve::Log::Warning("[Audio] No sound container under the key \"" + key + "\": it plays nothing");
  } else {
    try {
      container = catalog.LoadAsset<SoundContainer>(key);
    } catch (const dreeve::ContentError& e) {
      dreeve::Log::Error("[Audio] The sound container \"" + key + "\" cannot be loaded: " + e.what());
    }
  }
  cache.emplace(key, container);
  return container;
}

dreeve::AudioMixer* AudioDatabase::GetAudioMixer(const std::string& audioMixerName) {
  return dreeve::ContentCatalog::Current().LoadAsset<dreeve::AudioMixer>(audioMixerName);
}

}  // namespace Audio
