#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/audio/ISoundContainer.h"

namespace dreeve {
class TypeRegistry;
}

namespace Audio {

/// The authored sound container (see `ISoundContainer`). A data asset, owned by the content
/// catalog; the audio database holds it once per key for the whole run.
///
/// Picks: with `randomize`, a uniformly random clip, except that with 4 clips or more the pick
/// steps on (wrapping) past the two picks before it; with 3 or fewer nothing is remembered and
/// repeats are possible. Without `randomize`, the clips in order 0, 1, ..., n - 1, 0, ....
/// Cooldown: after each request that picked (even an empty slot), when `delay` is above 0, further
/// requests are refused until a wait of `delay` seconds, in whole milliseconds, on the real clock
/// has ended (at an update step, never in the frame it began). The wait is bound to the asset: it
/// ends without effect if the asset is unloaded first.
///
/// Content type "SoundContainer": "randomize" (default true), "audioClips" (a list of clip
/// references, null for an empty slot; default none), "delay" (seconds, 0 or more, default 0.1),
/// "pitchMin", "pitchMax" (-3 to 3, default 1), "volumeMin", "volumeMax" (0 to 1, default 1).
class SoundContainer final : public dreeve::Asset, public ISoundContainer {
 public:
  static constexpr int INDEXES_STORAGE_SIZE = 2;

  const std::string& Key() const override { return dreeve::Asset::Key(); }
  float Delay() const override { return delay; }
  const std::vector<dreeve::Ref<dreeve::AudioClip>>& AudioClips() const override { return audioClips; }
  float Volume() const override;
  float Pitch() const override;
  bool Randomize() const override { return randomize; }
  bool TryToGetNextSound(dreeve::AudioClip*& clip) override;

  /// True while the cooldown runs.
  bool CoolingDown() const { return isGettingCooldownInProcess; }

  /// Authored (see the content type above); read by every request.
  bool randomize = true;
  std::vector<dreeve::Ref<dreeve::AudioClip>> audioClips;
  float delay = 0.1f;
  float pitchMax = 1.f, pitchMin = 1.f;
  float volumeMax = 1.f, volumeMin = 1.f;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  int NextRandomIndex();
  int NextSequentialIndex();
  bool Remembers(int index) const;
  dreeve::Task<> RunCooldown(int milliseconds);

  // The last random picks, oldest first (a queue of at most INDEXES_STORAGE_SIZE).
  std::array<int, INDEXES_STORAGE_SIZE> storedAudioClipsIndexes{};
  int storedCount = 0;
  int storedNonRandomAudioClipIndex = -1;
  bool isGettingCooldownInProcess = false;
};

}  // namespace Audio
