#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "game/audio/ISoundContainer.h"

namespace Audio {

/// Finds the game's sound containers and its mixer by key. One global instance.
class IAudioDatabase {
 public:
  virtual ~IAudioDatabase() = default;

  /// The sound container under the key, loaded at the first request and cached (an empty result
  /// too); null when there is none. Valid for the current call (hold a `Ref` across frames).
  virtual ISoundContainer* GetSoundContainer(const std::string& soundContainerId) = 0;
  /// The same for music, cached apart from the sounds.
  virtual ISoundContainer* GetMusicContainer(const std::string& soundContainerId) = 0;
  /// Loads the mixer under the key each time, without caching; the caller holds one load of it
  /// and gives it back with `ContentCatalog::Release`. Throws `ContentError` when there is no such
  /// mixer or it is bad.
  virtual dreeve::AudioMixer* GetAudioMixer(const std::string& audioMixerName) = 0;
};

}  // namespace Audio
