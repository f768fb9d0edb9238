#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace dreeve {

class AudioClip;
class AudioSource;

/// One play as the audio system recorded it.
struct AudioPlay {
  double time = 0;         ///< unscaled time of the play, seconds
  std::int64_t frame = 0;  ///< frame count of the play
  std::string clip;        ///< the clip's catalog key (empty for a clip made in code)
  ObjectId source;         ///< the AudioSource that played it
  float volume = 1.f;      ///< linear, the source's volume (times a one-shot's scale)
  float pitch = 1.f;
  std::string group;        ///< name of the output group, empty when the source has none
  float groupVolume = 0.f;  ///< dB the group is heard at (its volume and its parents'), 0 without one
  bool loop = false;        ///< a loop, or played once
};

/// The audio step of the frame: the last of the update systems. Headless, there is no output
/// device; the system knows the enabled sources, ends the plays whose clips are over, and records
/// every play so that tests, the status line and the summary can read what was heard.
///
/// The record keeps the latest `RecordCapacity()` plays (1024 unless set) in a ring made once, so
/// that recording a play allocates nothing once its slot has held names as long; `PlayCount` and
/// `LoopPlayCount` count every play since the engine started. Main thread only.
class AudioSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Audio;
  static constexpr std::size_t kDefaultRecordCapacity = 1024;

  void Update() override;

  /// Plays since the engine started, loops among them.
  std::uint64_t PlayCount() const { return playCount_; }
  std::uint64_t LoopPlayCount() const { return loopPlayCount_; }
  /// The recorded plays, oldest first: the latest `RecordCapacity()` at most.
  std::vector<AudioPlay> Plays() const;
  /// The latest play, or null before the first; valid until the next play.
  const AudioPlay* LastPlay() const;
  std::size_t RecordCapacity() const { return capacity_; }
  /// Forgets the recorded plays and keeps the latest `capacity` (at least 1) from now on.
  void SetRecordCapacity(std::size_t capacity);

  /// Enabled sources, in the order they were enabled (valid for the current call).
  std::vector<AudioSource*> Sources() const;
  /// The sources playing now, and those among them playing a loop.
  std::vector<AudioSource*> LiveSources() const;
  std::vector<AudioSource*> LiveLoops() const;
  std::size_t LiveLoopCount() const;

  // Used by AudioSource.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void Record(const AudioSource& source, const AudioClip& clip, float volume, bool loop);

 private:
  std::vector<Ref<AudioSource>> sources_;
  std::vector<AudioPlay> ring_;
  std::size_t capacity_ = kDefaultRecordCapacity;
  std::size_t next_ = 0;        // slot of the next play
  std::uint64_t recorded_ = 0;  // plays into the current ring
  std::uint64_t playCount_ = 0, loopPlayCount_ = 0;
};

}  // namespace dreeve
