#pragma once

#include <string>

namespace Audio {

/// Plays the game's sound containers by key through the mixer groups "Music" and "Sounds". Every
/// operation returns at once; plays go on by themselves on the main thread. An unknown key plays
/// nothing. One global instance.
class IAudioService {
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
  /// Stops the loop held under the key; nothing when none is.
  virtual void StopPlayedLoopedSound(const std::string& containerId) = 0;
};

}  // namespace Audio
