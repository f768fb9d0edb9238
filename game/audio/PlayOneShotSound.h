#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/audio/IAudioService.h"
#include "game/audio/SoundContainer.h"

namespace Audio {

/// Plays one sound container through the audio service when an authored event calls
/// `PlayOneShot` (a timeline signal, a button). `IInjectable`: its scope injects the service.
///
/// Content type "PlayOneShotSound": "soundContainer", an asset reference to a `SoundContainer`
/// (loaded with the scene or template, so a bad container stops that load). Method "PlayOneShot".
class PlayOneShotSound final : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  dreeve::Ref<SoundContainer> soundContainer;

  /// Injection method.
  void Construct(IAudioService* audioService);
  /// Plays the container once in the group "Sounds"; nothing before the injection.
  void PlayOneShot();

 private:
  // A global service: it outlives every scene object.
  IAudioService* audioService = nullptr;
};

}  // namespace Audio
