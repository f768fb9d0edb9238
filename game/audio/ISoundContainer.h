#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace Audio {

/// The clips of one sound with its playback rules: a pick cooldown, a random or sequential choice
/// of the clip, and ranges for volume and pitch. Implemented by the data asset `SoundContainer`;
/// loaded once per key and shared by every user of the key, so its cooldown and pick memory are
/// per container. Main thread only.
class ISoundContainer {
 public:
  virtual ~ISoundContainer() = default;

  /// The container's key (its asset name).
  virtual const std::string& Key() const = 0;
  /// Seconds of the pick cooldown.
  virtual float Delay() const = 0;
  /// The clips; a slot may be empty.
  virtual const std::vector<dreeve::Ref<dreeve::AudioClip>>& AudioClips() const = 0;
  /// A new random volume in the container's range at every call.
  virtual float Volume() const = 0;
  /// A new random pitch in the container's range at every call.
  virtual float Pitch() const = 0;
  /// Random (true) or sequential (false) choice.
  virtual bool Randomize() const = 0;
  /// The next clip, or false: no clips, the cooldown runs, or the chosen slot is empty. A
  /// successful pick (and one of an empty slot) starts the cooldown. `clip` is valid for the
  /// current call.
  virtual bool TryToGetNextSound(dreeve::AudioClip*& clip) = 0;
};

}  // namespace Audio
