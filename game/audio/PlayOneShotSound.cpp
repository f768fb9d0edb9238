/*
 * Passes the authored container to the injected service, which picks the clip and plays it.
 */
#include "game/audio/PlayOneShotSound.h"

namespace Audio {

void PlayOneShotSound::Construct(IAudioService* service) {
  audioService = service;
}

void PlayOneShotSound::PlayOneShot() {
  if (audioService == nullptr) return;
  audioService->PlaySoundOneShot(soundContainer.Get());
}

}  // namespace Audio
