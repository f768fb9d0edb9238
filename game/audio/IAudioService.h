#pragma once

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "game/audio/ISoundContainer.h"

namespace Audio {

/// Plays the game's sound containers by key through the mixer groups "Music" and "Sounds". Every
/// operation returns at once; plays go on by themselves on the main thread. An empty or unknown
/// key, or a container that refuses a clip (cooling down, no clips), plays nothing. One global
/// instance; a component that keeps it holds it as `dreeve::Ref<IAudioService>`, which reads empty
/// once the service is gone with its scope.
class IAudioService : public virtual dreeve::LifetimeOwner {
 public:
  virtual ~IAudioService() = default;

  /// Plays a music container as an endless playlist on the music source.
  virtual void PlayMusic(const std::string& musicSoundContainerId) = 0;
  /// Plays the container's next clip once in the group "Sounds".
  virtual void PlaySoundOneShot(const std::string& containerId) = 0;
  /// Plays the container's next clip once in the named mixer group.
  virtual void PlaySoundOneShot(const std::string& containerId, const std::string& audioMixerGroup) = 0;
  /// Loops the container's next clip in the group "Sounds", held under its key.
  virtual void PlaySoundLooped(const std::string& containerId) = 0;
  /// Loops the container's next clip in the named mixer group, held under its key.
  virtual void PlaySoundLooped(const std::string& containerId, const std::string& audioMixerGroup) = 0;
  /// Stops the newest loop held under the key (not one held by an owner); nothing when none is.
  virtual void StopPlayedLoopedSound(const std::string& containerId) = 0;
  /// Plays the container's next clip once in the group "Sounds"; null plays nothing.
  virtual void PlaySoundOneShot(ISoundContainer* container) = 0;
  /// Plays the container's next clip once in the named mixer group; null plays nothing.
  virtual void PlaySoundOneShot(ISoundContainer* container, const std::string& audioMixerGroup) = 0;

  /// Loops the container's next clip in the group "Sounds", held under the key for `owner` (an
  /// engine object, remembered by its id): only `StopPlayedLoopedSound(key, owner)` stops it, and
  /// when the owner is destroyed without stopping it the loop stops by itself at the next frame.
  virtual void PlaySoundLooped(const std::string& containerId, const dreeve::Object& owner) = 0;
  /// Stops the newest loop held under the key for `owner`; nothing when none is.
  virtual void StopPlayedLoopedSound(const std::string& containerId, const dreeve::Object& owner) = 0;
};

}  // namespace Audio
