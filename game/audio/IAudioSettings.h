#pragma once

namespace Audio {

/// Whether music and sounds are switched on. The audio service reads both once, when it is built.
class IAudioSettings {
 public:
  virtual ~IAudioSettings() = default;
  virtual bool MusicEnabled() const = 0;
  virtual bool SoundEnabled() const = 0;
};

}  // namespace Audio
