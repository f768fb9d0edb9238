/*
 * Plays sound containers on pooled sources and keeps track of who holds each source. A play asks
 * its container for a clip, takes a source, routes it to a mixer group, starts it and records it
 * by key. One-shots and loops then wait in their own lists until `Sweep`, run once a frame, or a
 * stop call returns the source to the pool. Music stays on one source reserved at construction,
 * where a watcher coroutine starts the next track when one ends. Disposal sets a flag that the
 * entry points check and cancels the token both coroutines wait on.
 */
#include "game/audio/AudioService.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tasks/Scheduler.h"

namespace Audio {

AudioService::AudioService(IAudioDatabase& audioDatabase, IAudioSettings& settings) : audioDatabase(audioDatabase) {
  root = dreeve::GameObject::Create(std::string(kRootName));
  dreeve::DontDestroyOnLoad(root.Get());
  // The destructor does not run for a constructor that throws, so the root has to be destroyed
  // here.
  try {
    audioMixerProvider = std::make_unique<AudioMixerProvider>(audioDatabase, settings);
  } catch (...) {
    // A service that cannot be built leaves nothing behind.
    dreeve::DestroyImmediate(root.Get());
    throw;
  }
  audioMixerProvider->UpdateSoundActivity(AudioMixerProvider::AUDIO_MIXER_MUSIC_KEY,
                                          AudioMixerProvider::MUSIC_VOLUME_KEY, settings.MusicEnabled());
  audioMixerProvider->UpdateSoundActivity(AudioMixerProvider::AUDIO_MIXER_SOUNDS_KEY,
                                          AudioMixerProvider::SOUND_VOLUME_KEY, settings.SoundEnabled());
  // The pool hangs under the root, so destroying the root takes every source with it.
  audioSourcePool = std::make_unique<AudioSourcePool>(*root->transform());
  // This source is never put back, which leaves 2 of the first 3 for sounds.
  musicSource = audioSourcePool->GetSourceFromPool();
  if (dreeve::AudioSource* music = musicSource.Get())
    music->outputAudioMixerGroup =
        audioMixerProvider->GetAudioMixerGroupByName(AudioMixerProvider::AUDIO_MIXER_MUSIC_KEY);
  WatchFrames(lifetime.Token()).Forget();
}

AudioService::~AudioService() {
  Dispose();
}

void AudioService::Dispose() {
  if (disposed) return;
  // Set before the teardown, because the root is only marked for destruction and calls may still
  // arrive while it exists.
  disposed = true;
  lifetime.Cancel();
  storedLoopedSources.clear();
  playingOneShots.clear();
  if (dreeve::GameObject* r = root.Get()) dreeve::Destroy(r);
}

// ---- One-shots ----

void AudioService::PlaySoundOneShot(const std::string& containerId) {
  // Checked before the database is asked, so a late call loads nothing.
  if (disposed) return;
  PlayOneShot(audioDatabase.GetSoundContainer(containerId), AudioMixerProvider::AUDIO_MIXER_SOUNDS_KEY);
}

void AudioService::PlaySoundOneShot(const std::string& containerId, const std::string& audioMixerGroup) {
  if (disposed) return;
  PlayOneShot(audioDatabase.GetSoundContainer(containerId), audioMixerGroup);
}

void AudioService::PlaySoundOneShot(ISoundContainer* container) {
  PlayOneShot(container, AudioMixerProvider::AUDIO_MIXER_SOUNDS_KEY);
}

void AudioService::PlaySoundOneShot(ISoundContainer* container, const std::string& audioMixerGroup) {
  PlayOneShot(container, audioMixerGroup);
}

// The clip is chosen before a source is taken, so a container with nothing to play costs no
// source.
void AudioService::PlayOneShot(ISoundContainer* container, std::string_view group) {
  if (disposed || container == nullptr) return;
  dreeve::AudioClip* clip = nullptr;
  if (!container->TryToGetNextSound(clip)) return;
  dreeve::AudioSource* source = GetSoundSource(group);
  if (source == nullptr) return;
  // A pooled source keeps the settings of its last use, which may have been a loop.
  source->loop = false;
  source->volume = container->Volume();
  source->pitch = container->Pitch();
  source->PlayOneShot(clip);
  Tally(container->Key(), *source);
  // A source that is not playing right after the start goes straight back; the others are returned
  // by `Sweep`.
  if (source->isPlaying()) {
    playingOneShots.emplace_back(source);
  } else {
    audioSourcePool->PutSourceInPool(source);
  }
}

// A group name the mixer does not know sets the routing to null, and the sound still plays,
// outside any group.
dreeve::AudioSource* AudioService::GetSoundSource(std::string_view group) {
  dreeve::AudioSource* source = audioSourcePool->GetSourceFromPool();
  // An empty group leaves the source routed as it was last.
  if (source != nullptr && !group.empty())
    source->outputAudioMixerGroup = audioMixerProvider->GetAudioMixerGroupByName(group);
  return source;
}

// ---- Loops ----

void AudioService::PlaySoundLooped(const std::string& containerId) {
  PlayLooped(containerId, AudioMixerProvider::AUDIO_MIXER_SOUNDS_KEY, nullptr);
}

void AudioService::PlaySoundLooped(const std::string& containerId, const std::string& audioMixerGroup) {
  PlayLooped(containerId, audioMixerGroup, nullptr);
}

void AudioService::PlaySoundLooped(const std::string& containerId, const dreeve::Object& owner) {
  PlayLooped(containerId, AudioMixerProvider::AUDIO_MIXER_SOUNDS_KEY, &owner);
}

void AudioService::StopPlayedLoopedSound(const std::string& containerId) {
  StopLooped(containerId, nullptr);
}

void AudioService::StopPlayedLoopedSound(const std::string& containerId, const dreeve::Object& owner) {
  StopLooped(containerId, &owner);
}

void AudioService::PlayLooped(const std::string& key, std::string_view group, const dreeve::Object* owner) {
  if (disposed) return;
  ISoundContainer* container = audioDatabase.GetSoundContainer(key);
  if (container == nullptr) return;
  dreeve::AudioClip* clip = nullptr;
  if (!container->TryToGetNextSound(clip)) return;
  dreeve::AudioSource* source = GetSoundSource(group);
  if (source == nullptr) return;
  source->loop = true;
  source->volume = container->Volume();
  source->pitch = container->Pitch();
  source->clip = clip;
  source->Stop();
  source->Play();
  // Every loop stays tracked, also a second one under the same key: a loop that could no longer
  // be stopped would hold its source for good.
  storedLoopedSources.push_back({key, owner != nullptr, owner != nullptr ? owner->Id() : dreeve::ObjectId{}, source});
  // Counted under the requested key, whereas a one-shot uses the container's own key, as it may be
  // given a container and no key.
  Tally(key, *source);
}

void AudioService::StopLooped(const std::string& key, const dreeve::Object* owner) {
  if (disposed) return;
  const dreeve::ObjectId ownerId = owner != nullptr ? owner->Id() : dreeve::ObjectId{};
  // Searches from the newest entry: with loops A, B, A, stopping A releases index 2 and the next
  // stop index 0. `held` must match too, so a stop without an owner never ends an owner's loop.
  for (std::size_t i = storedLoopedSources.size(); i-- > 0;) {
    const LoopedSource& loop = storedLoopedSources[i];
    if (loop.key == key && loop.held == (owner != nullptr) && loop.owner == ownerId) {
      ReleaseLoop(i);
      return;
    }
  }
}

void AudioService::ReleaseLoop(std::size_t index) {
  if (dreeve::AudioSource* source = storedLoopedSources[index].source.Get()) {
    // Stopped before it is pooled, since the next user may get this source at once.
    source->Stop();
    audioSourcePool->PutSourceInPool(source);
  }
  // Erased in place rather than swapped with the last entry, because `StopLooped` relies on the
  // list staying in start order.
  storedLoopedSources.erase(storedLoopedSources.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- Music ----

void AudioService::PlayMusic(const std::string& musicSoundContainerId) {
  if (disposed) return;
  ISoundContainer* container = audioDatabase.GetMusicContainer(musicSoundContainerId);
  // Returns before the playlist number moves, so an unknown key leaves the current music running.
  if (container == nullptr) return;
  // A new playlist replaces the one playing: two watchers on one source would take turns.
  const std::uint64_t playlist = ++musicPlaylist;
  // The watcher of playlist 1 sees the number at 2 after its next wait and ends by itself, so only
  // the newest one picks tracks.
  if (PlayNextTrack(*container))
    WatchMusic(dreeve::Ref<ISoundContainer>(container), playlist, lifetime.Token()).Forget();
}

bool AudioService::PlayNextTrack(ISoundContainer& container) {
  dreeve::AudioSource* source = musicSource.Get();
  if (source == nullptr) return false;
  dreeve::AudioClip* clip = nullptr;
  // Nothing on the source has changed yet, so a container without a clip leaves the current track
  // playing.
  if (!container.TryToGetNextSound(clip)) return false;
  source->clip = clip;
  source->volume = container.Volume();
  source->pitch = container.Pitch();
  source->Stop();
  source->Play();
  Tally(container.Key(), *source);
  return true;
}

// The container comes as a handle by value: the coroutine outlives the call that started it, and
// the container may go away between frames.
dreeve::Task<> AudioService::WatchMusic(dreeve::Ref<ISoundContainer> container, std::uint64_t playlist,
                                        dreeve::CancellationToken token) {
  // Each wait ends as cancelled once the service is disposed, so after it the service is alive.
  while (musicSource && playlist == musicPlaylist) {
    if (musicSource->isPlaying()) {
      co_await dreeve::NextFrame(token);
      // Goes back to the loop condition, since the source or the playlist may have changed during
      // the wait.
      continue;
    }
    ISoundContainer* playing = container.Get();
    if (playing == nullptr || !PlayNextTrack(*playing)) co_return;
  }
}

// ---- The frame watch ----

dreeve::Task<> AudioService::WatchFrames(dreeve::CancellationToken token) {
  while (true) {
    co_await dreeve::NextFrame(token);
    Sweep();
  }
}

void AudioService::Sweep() {
  // The predicate also returns the finished source to the pool; `std::erase_if` calls it once per
  // element, so each is returned once. A destroyed source is just dropped.
  std::erase_if(playingOneShots, [this](const dreeve::Ref<dreeve::AudioSource>& s) {
    dreeve::AudioSource* source = s.Get();
    if (source == nullptr) return true;
    if (source->isPlaying()) return false;
    audioSourcePool->PutSourceInPool(source);
    return true;
  });
  // A loop whose owner died without stopping it would loop for good on a source nobody returns.
  for (std::size_t i = storedLoopedSources.size(); i-- > 0;) {
    const LoopedSource& loop = storedLoopedSources[i];
    // `ReleaseLoop` erases entry i, and walking backwards means the entries that shift down were
    // already checked.
    if (!loop.source || (loop.held && !dreeve::Object::IsAlive(loop.owner))) ReleaseLoop(i);
  }
}

void AudioService::Tally(std::string_view key, const dreeve::AudioSource& source) {
  // The map's `std::less<>` lets a `string_view` be looked up directly; a string is built only for
  // a key's first play.
  auto it = playsPerKey.find(key);
  if (it == playsPerKey.end()) it = playsPerKey.emplace(std::string(key), KeyPlays{}).first;
  KeyPlays& tally = it->second;
  ++tally.plays;
  // The volume is a snapshot at this play and does not follow later mixer changes. A source
  // without a group records an empty name and 0.
  if (const dreeve::AudioMixerGroup* group = source.outputAudioMixerGroup.Get()) {
    tally.group.assign(group->name());
    tally.groupVolume = group->EffectiveVolume();
  } else {
    tally.group.clear();
    tally.groupVolume = 0.f;
  }
}

}  // namespace Audio
