#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "game/audio/IAudioDatabase.h"
#include "game/audio/SoundContainer.h"

namespace Audio {

/// The content catalog's sound containers and mixer (see `IAudioDatabase`). Loads are synchronous.
/// Each key is loaded once: the container is held for the run (given back when the database goes)
/// and cached, and so is a key that gives nothing, so a missing key costs one look-up and one
/// warning. What a key gives:
/// - an empty key: nothing, quietly (not looked up);
/// - no catalog entry: nothing, with the warning "[Audio] No sound container under the key ...";
/// - an entry that is not a sound container, or bad content: nothing, with the content error
///   (file and field) logged as an error.
class AudioDatabase final : public IAudioDatabase {
 public:
  AudioDatabase() = default;
  ~AudioDatabase() override;
  AudioDatabase(const AudioDatabase&) = delete;
  AudioDatabase& operator=(const AudioDatabase&) = delete;

  ISoundContainer* GetSoundContainer(const std::string& soundContainerId) override;
  ISoundContainer* GetMusicContainer(const std::string& soundContainerId) override;
  dreeve::AudioMixer* GetAudioMixer(const std::string& audioMixerName) override;

 private:
  using Cache = std::map<std::string, dreeve::Ref<SoundContainer>, std::less<>>;
  static ISoundContainer* Find(Cache& cache, const std::string& key);

  Cache soundContainers;
  Cache musicContainers;
};

}  // namespace Audio
