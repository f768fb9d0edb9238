#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"

namespace Audio {

/// The free audio sources, first in first out, on one object "AudioSourcesPool" under the audio
/// service's root. It only grows: when no source is free it adds `MINIMAL_POOL_SIZE` new ones
/// (play-on-awake off); sources are never destroyed one by one. Made by the audio service.
class AudioSourcePool final : public dreeve::IDisposable {
 public:
  static constexpr std::string_view POOL_OBJECT_NAME = "AudioSourcesPool";
  static constexpr int MINIMAL_POOL_SIZE = 3;

  /// Makes the pool object under `root` with its first `MINIMAL_POOL_SIZE` sources.
  explicit AudioSourcePool(dreeve::Transform& root);
  AudioSourcePool(const AudioSourcePool&) = delete;
  AudioSourcePool& operator=(const AudioSourcePool&) = delete;

  /// The first free source, after adding `MINIMAL_POOL_SIZE` new ones when none is free. Null
  /// once the pool object is gone. Valid for the current call; keep a `Ref` across frames.
  dreeve::AudioSource* GetSourceFromPool();
  /// Puts a source at the end of the queue. A source that is gone, or free already, is left out,
  /// so that no source is ever handed to two users.
  void PutSourceInPool(dreeve::AudioSource* source);
  /// Destroys the pool object with every source (at the end of the frame).
  void Dispose() override;

  /// Sources made so far, and how many of them are free.
  std::size_t Size() const { return made_; }
  std::size_t FreeCount() const { return count_; }
  /// The pool object, or null once it is gone.
  dreeve::GameObject* PoolObject() const { return poolObject.Get(); }

 private:
  void AddSources();

  // A ring over every source made: the queue never holds more than that, so it allocates only
  // when the pool grows.
  std::vector<dreeve::Ref<dreeve::AudioSource>> audioSources;
  std::size_t head_ = 0, count_ = 0, made_ = 0;
  dreeve::Ref<dreeve::GameObject> poolObject;
};

}  // namespace Audio
