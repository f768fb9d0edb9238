/*
 * Keeps the list of enabled sources and a ring of recorded plays. Sources add and remove
 * themselves through Register and Unregister and report each started sound through Record, which
 * overwrites the oldest slot once the ring is full. Update drops dead handles and settles the
 * sources that remain. The queries build their answers from these two stores on each call, so they
 * hold no state of their own.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace dreeve {
namespace {

// Room for the usual clip and group names in each slot when the ring is made, so that recording
// into a fresh slot does not allocate either.
constexpr std::size_t kNameRoom = 48;

}  // namespace

void AudioSystem::Update() {
  const double now = Engine::Current().TimeData().unscaledTime;
  // Dead handles go first because the loop below dereferences each one without a check.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const auto& s : sources_) s->Settle(now);
}

void AudioSystem::Register(AudioSource* source) {
  const Ref<AudioSource> ref(source);
  if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::Unregister(AudioSource* source) {
  const Ref<AudioSource> ref(source);
  std::erase(sources_, ref);
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
  // The ring is made on the first play, and again on the first play after SetRecordCapacity
  // emptied it.
  if (ring_.empty()) {
    ring_.resize(capacity_);
    for (AudioPlay& slot : ring_) {
      slot.clip.reserve(kNameRoom);
      slot.group.reserve(kNameRoom);
    }
  }
  AudioPlay& play = ring_[next_];
  next_ = (next_ + 1) % ring_.size();
  const TimeState& time = Engine::Current().TimeData();
  play.time = time.unscaledTime;
  play.frame = time.frameCount;
  // A reused slot still holds an older play, so every field is written; assign and clear let the
  // strings keep their buffers.
  play.clip.assign(clip.Key());
  play.source = source.Id();
  play.volume = volume;
  play.pitch = source.pitch;
  if (const AudioMixerGroup* group = source.outputAudioMixerGroup.Get()) {
    play.group.assign(group->name());
    play.groupVolume = group->EffectiveVolume();
  } else {
    play.group.clear();
    play.groupVolume = 0.f;
  }
  play.loop = loop;
  ++recorded_;
  ++playCount_;
  if (loop) ++loopPlayCount_;
}

std::vector<AudioPlay> AudioSystem::Plays() const {
  std::vector<AudioPlay> plays;
  if (ring_.empty()) return plays;
  const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(recorded_, ring_.size()));
  plays.reserve(kept);
  // Index of the oldest kept play. With 4 slots, next_ at 1 and all 4 kept, it is (1 + 4 - 4) % 4
  // = 1, the slot to be overwritten next. Adding the size before subtracting keeps the unsigned
  // value from wrapping below zero.
  const std::size_t first = (next_ + ring_.size() - kept) % ring_.size();
  for (std::size_t i = 0; i < kept; ++i) plays.push_back(ring_[(first + i) % ring_.size()]);
  return plays;
}

const AudioPlay* AudioSystem::LastPlay() const {
  if (recorded_ == 0 || ring_.empty()) return nullptr;
  // The slot before next_, wrapping at the start: with 4 slots and next_ at 0 it is slot 3.
  return &ring_[(next_ + ring_.size() - 1) % ring_.size()];
}

void AudioSystem::SetRecordCapacity(std::size_t capacity) {
  // At least one slot is needed, since Record takes an index modulo the ring size.
  capacity_ = std::max<std::size_t>(capacity, 1);
  ring_.clear();
  ring_.shrink_to_fit();
  next_ = 0;
  recorded_ = 0;  // the counts go on: they count every play since the engine started
}

std::vector<AudioSource*> AudioSystem::Sources() const {
  std::vector<AudioSource*> out;
  for (const auto& s : sources_)
    if (AudioSource* source = s.Get()) out.push_back(source);
  return out;
}

std::vector<AudioSource*> AudioSystem::LiveSources() const {
  std::vector<AudioSource*> out;
  for (const auto& s : sources_)
    if (AudioSource* source = s.Get(); source != nullptr && source->isPlaying()) out.push_back(source);
  return out;
}

std::vector<AudioSource*> AudioSystem::LiveLoops() const {
  std::vector<AudioSource*> out;
  for (const auto& s : sources_)
    if (AudioSource* source = s.Get(); source != nullptr && source->PlaysLoop()) out.push_back(source);
  return out;
}

std::size_t AudioSystem::LiveLoopCount() const {
  std::size_t n = 0;
  for (const auto& s : sources_)
    if (const AudioSource* source = s.Get(); source != nullptr && source->PlaysLoop()) ++n;
  return n;
}

}  // namespace dreeve
