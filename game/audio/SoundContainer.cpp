/*
 * Picks the next clip of a container and refuses further picks while a cooldown runs. A request
 * checks the cooldown flag, sets it and starts a detached wait that clears it, and then chooses an
 * index at random or in sequence. Flag and pick memory live in the asset, so all its users share
 * them.
 */
#include "game/audio/SoundContainer.h"

#include <limits>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/tasks/Scheduler.h"

namespace Audio {

float SoundContainer::Volume() const {
  return dreeve::Random::Range(volumeMin, volumeMax);
}

float SoundContainer::Pitch() const {
  return dreeve::Random::Range(pitchMin, pitchMax);
}

bool SoundContainer::TryToGetNextSound(dreeve::AudioClip*& clip) {
  clip = nullptr;
  // A refused request leaves the pick memory untouched, so a sequence loses no clip to the
  // cooldown.
  if (audioClips.empty() || isGettingCooldownInProcess) return false;
  if (delay > 0.f) {
    isGettingCooldownInProcess = true;
    // Whole milliseconds, truncated; a delay beyond what an int holds waits as long as it can.
    const double ms = static_cast<double>(delay) * 1000.0;
    // The limit is tested before the cast, because converting a double outside the range of int is
    // undefined. A delay of 0.25 waits 250 ms.
    RunCooldown(ms >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(ms))
        .Forget();
  }
  const int index = randomize ? NextRandomIndex() : NextSequentialIndex();
  clip = audioClips[static_cast<std::size_t>(index)].Get();
  return clip != nullptr;
}

// Only the first storedCount slots count; the zeros in unused ones would otherwise pass for picks
// of clip 0.
bool SoundContainer::Remembers(int index) const {
  for (int i = 0; i < storedCount; ++i)
    if (storedAudioClipsIndexes[static_cast<std::size_t>(i)] == index) return true;
  return false;
}

// With 5 clips and 3 and 4 remembered, a draw of 3 steps to 4, wraps to 0 and leaves 4 and 0
// remembered.
int SoundContainer::NextRandomIndex() {
  const int n = static_cast<int>(audioClips.size());
  int index = dreeve::Random::Range(0, n);
  if (n < 4) return index;
  // With 4 clips or more there is always one that is neither of the two remembered.
  while (Remembers(index)) index = (index + 1) % n;
  // Drops the oldest pick first, as storedCount is also the write position and must stay inside
  // the array.
  if (storedCount == INDEXES_STORAGE_SIZE) {
    for (int i = 1; i < INDEXES_STORAGE_SIZE; ++i)
      storedAudioClipsIndexes[static_cast<std::size_t>(i - 1)] = storedAudioClipsIndexes[static_cast<std::size_t>(i)];
    --storedCount;
  }
  storedAudioClipsIndexes[static_cast<std::size_t>(storedCount++)] = index;
  return index;
}

int SoundContainer::NextSequentialIndex() {
  // Starting from -1 makes the first pick clip 0.
  int index = storedNonRandomAudioClipIndex + 1;
  if (index >= static_cast<int>(audioClips.size())) index = 0;
  storedNonRandomAudioClipIndex = index;
  return index;
}

dreeve::Task<> SoundContainer::RunCooldown(int milliseconds) {
  // Bound to the asset: once it is unloaded, the wait's end touches nothing.
  co_await dreeve::BindTo(this);
  co_await dreeve::DelayMs(milliseconds, dreeve::DelayType::Realtime);
  isGettingCooldownInProcess = false;
}

void SoundContainer::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<SoundContainer>("SoundContainer")
      .Field("randomize", &SoundContainer::randomize)
      .Field("audioClips", &SoundContainer::audioClips)
      .Field("delay", &SoundContainer::delay)
      .Min(0)
      .Field("pitchMax", &SoundContainer::pitchMax)
      .Range(-3, 3)
      .Field("pitchMin", &SoundContainer::pitchMin)
      .Range(-3, 3)
      .Field("volumeMax", &SoundContainer::volumeMax)
      .Range(0, 1)
      .Field("volumeMin", &SoundContainer::volumeMin)
      .Range(0, 1);
}

}  // namespace Audio
