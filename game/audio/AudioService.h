#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/audio/AudioMixerProvider.h"
#include "game/audio/AudioSourcePool.h"
#include "game/audio/IAudioDatabase.h"
#include "game/audio/IAudioService.h"
#include "game/audio/IAudioSettings.h"

namespace Audio {

/// The game's audio (see `IAudioService`): sound containers played by key on pooled sources,
/// routed to the mixer groups "Music" and "Sounds". One global instance, built at the first
/// injection that needs it and disposed with the global scope.
///
/// Construction, in order: a root object "AudioService" kept across scene loads; the mixer
/// provider, which loads "AudioMixer" and sets "MusicVolume" and "SoundVolume" once, 0 dB when
/// the setting is on and -80 dB when it is off (an absent preference is off, so a fresh
/// installation is silent; plays still happen and are recorded at that volume); the source pool
/// under the root with 3 sources; the music source, the first of them, routed to "Music". A
/// missing or bad mixer throws its `ContentError`, and nothing of the service is left.
///
/// A source is free (in the pool), playing a one-shot (back in the pool at the first frame it no
/// longer plays), holding a loop (back when its loop is stopped), or the music source (never
/// back). Loops are tracked one by one: a key looped twice holds two sources, a stop of the key
/// stops the newest and the next stop the older; a loop held for an owner stops only for that
/// owner, or at the next frame once the owner is destroyed.
///
/// The service's own routines (the frame watch that returns finished one-shots and ends the
/// loops of destroyed owners, and the music playlist) run on its lifetime token: `Dispose` ends
/// them, so none of them touches a source or the service afterwards.
class AudioService final : public IAudioService, public dreeve::IDisposable {
 public:
  /// What one key has played: how often, and the group of its latest play with that group's
  /// volume (dB) then.
  struct KeyPlays {
    int plays = 0;
    std::string group;
    float groupVolume = 0.f;
  };

  AudioService(IAudioDatabase& audioDatabase, IAudioSettings& settings);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  void PlayMusic(const std::string& musicSoundContainerId) override;
  void PlaySoundOneShot(const std::string& containerId) override;
  void PlaySoundOneShot(const std::string& containerId, const std::string& audioMixerGroup) override;
  void PlaySoundLooped(const std::string& containerId) override;
  void PlaySoundLooped(const std::string& containerId, const std::string& audioMixerGroup) override;
  void StopPlayedLoopedSound(const std::string& containerId) override;
  void PlaySoundOneShot(ISoundContainer* container) override;
  void PlaySoundOneShot(ISoundContainer* container, const std::string& audioMixerGroup) override;
  void PlaySoundLooped(const std::string& containerId, const dreeve::Object& owner) override;
  void StopPlayedLoopedSound(const std::string& containerId, const dreeve::Object& owner) override;

  /// Forgets every loop, ends the service's routines and destroys the root object (if it still
  /// exists) with the pool and every source. Later calls play nothing. Idempotent.
  void Dispose() override;

  // Observation, for the status line, the summary and tests.
  const AudioSourcePool& SourcePool() const { return *audioSourcePool; }
  const AudioMixerProvider& MixerProvider() const { return *audioMixerProvider; }
  /// The music source, or null once it is gone.
  dreeve::AudioSource* MusicSource() const { return musicSource.Get(); }
  /// The root object, or null once it is gone.
  dreeve::GameObject* Root() const { return root.Get(); }
  /// Loops held now (by key and by owner), and one-shots still playing.
  std::size_t HeldLoopCount() const { return storedLoopedSources.size(); }
  std::size_t PlayingOneShotCount() const { return playingOneShots.size(); }
  /// Every key played so far (music, one-shots and loops), by key.
  const std::map<std::string, KeyPlays, std::less<>>& PlaysPerKey() const { return playsPerKey; }

  static constexpr std::string_view kRootName = "AudioService";

 private:
  struct LoopedSource {
    std::string key;
    bool held = false;  // held for an owner
    dreeve::ObjectId owner;
    dreeve::Ref<dreeve::AudioSource> source;
  };

  void PlayOneShot(ISoundContainer* container, std::string_view group);
  dreeve::AudioSource* GetSoundSource(std::string_view group);
  void PlayLooped(const std::string& key, std::string_view group, const dreeve::Object* owner);
  void StopLooped(const std::string& key, const dreeve::Object* owner);
  void ReleaseLoop(std::size_t index);
  bool PlayNextTrack(ISoundContainer& container);
  void Tally(std::string_view key, const dreeve::AudioSource& source);
  void Sweep();
  dreeve::Task<> WatchFrames(dreeve::CancellationToken token);
  dreeve::Task<> WatchMusic(dreeve::Ref<ISoundContainer> container, std::uint64_t playlist,
                            dreeve::CancellationToken token);

  IAudioDatabase& audioDatabase;
  std::unique_ptr<AudioMixerProvider> audioMixerProvider;
  std::unique_ptr<AudioSourcePool> audioSourcePool;
  dreeve::Ref<dreeve::GameObject> root;
  std::vector<LoopedSource> storedLoopedSources;  // in the order they started
  dreeve::Ref<dreeve::AudioSource> musicSource;

  std::vector<dreeve::Ref<dreeve::AudioSource>> playingOneShots;
  std::map<std::string, KeyPlays, std::less<>> playsPerKey;
  std::uint64_t musicPlaylist = 0;  // moves on at each `PlayMusic`: an older playlist ends
  // Cancelled by `Dispose`: every wait of the service's routines then ends without resuming them.
  dreeve::CancellationTokenSource lifetime;
  bool disposed = false;
};

}  // namespace Audio
