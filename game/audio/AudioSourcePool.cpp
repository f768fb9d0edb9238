/*
 * Lends audio sources from a ring buffer in which `head_` marks the oldest free one and `count_`
 * says how many follow it. Taking one advances the head, returning one writes behind the last, and
 * an empty ring grows by a batch.
 */
#include "game/audio/AudioSourcePool.h"

#include <string>

namespace Audio {

AudioSourcePool::AudioSourcePool(dreeve::Transform& root)
    : poolObject(dreeve::GameObject::Create(std::string(POOL_OBJECT_NAME), &root)) {
  AddSources();
}

void AudioSourcePool::AddSources() {
  dreeve::GameObject* pool = poolObject.Get();
  // Leaves `count_` at 0, which `GetSourceFromPool` reads as the end of the pool.
  if (pool == nullptr) return;
  // Re-laid from the head, with room for every source there will be.
  std::vector<dreeve::Ref<dreeve::AudioSource>> grown(made_ + MINIMAL_POOL_SIZE);
  for (std::size_t i = 0; i < count_; ++i) grown[i] = audioSources[(head_ + i) % audioSources.size()];
  audioSources = std::move(grown);
  head_ = 0;
  for (int i = 0; i < MINIMAL_POOL_SIZE; ++i) {
    auto* source = pool->AddComponent<dreeve::AudioSource>();
    source->playOnAwake = false;
    audioSources[count_++] = source;
    ++made_;
  }
}

dreeve::AudioSource* AudioSourcePool::GetSourceFromPool() {
  while (true) {
    if (count_ == 0) {
      AddSources();
      if (count_ == 0) return nullptr;  // the pool object is gone
    }
    dreeve::Ref<dreeve::AudioSource> taken = audioSources[head_];
    audioSources[head_] = nullptr;
    // Wraps round: in a ring of 3, head 2 moves to (2 + 1) % 3 = 0.
    head_ = (head_ + 1) % audioSources.size();
    --count_;
    // A source destroyed while it was queued is skipped and the next one tried.
    if (dreeve::AudioSource* source = taken.Get()) return source;
  }
}

void AudioSourcePool::PutSourceInPool(dreeve::AudioSource* source) {
  if (source == nullptr || count_ == audioSources.size()) return;
  const dreeve::Ref<dreeve::AudioSource> ref(source);
  for (std::size_t i = 0; i < count_; ++i)
    if (audioSources[(head_ + i) % audioSources.size()] == ref) return;
  // With 6 slots, head 4 and 3 free, the new one lands in (4 + 3) % 6 = 1.
  audioSources[(head_ + count_) % audioSources.size()] = ref;
  ++count_;
}

void AudioSourcePool::Dispose() {
  if (dreeve::GameObject* pool = poolObject.Get()) dreeve::Destroy(pool);
}

}  // namespace Audio
