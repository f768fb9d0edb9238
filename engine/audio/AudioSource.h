#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dreeve {

class TypeRegistry;

/// Plays clips. Headless: nothing is heard; what matters is the state game code and tests read
/// (`isPlaying`) and the record of every play the audio system keeps (AudioSystem).
///
/// - `Play`: plays `clip` from its start (again from the start when it played already). With
///   `loop` (as it is when `Play` is called) it plays until `Stop`; otherwise for the clip's length divided by
///   |`pitch`| (as the pitch is when `Play` is called), in unscaled time. A pitch of 0 holds the clip still: it plays
///   until stopped.
/// - `PlayOneShot(clip, volumeScale)`: plays another clip once over whatever plays, without
///   touching `clip` or `loop`; any number may overlap.
/// - `Stop`: ends the play and every one-shot at once.
/// - `isPlaying`: true while the play or a one-shot lasts.
/// Each `Play` and `PlayOneShot` that starts a sound is recorded with the time, clip, this source,
/// its volume (times the scale), pitch, output group and the group's volume, and whether it loops.
/// A source that is not active and enabled plays nothing (a warning); disabling or destroying it
/// stops it.
///
/// Content type "AudioSource": "clip" (an asset reference), "loop", "volume" (0 to 1), "pitch"
/// (-3 to 3), "playOnAwake" (plays `clip` when the source becomes live). The output group is set
/// in code.
class AudioSource final : public Component {
 public:
  /// The clip `Play` plays; a handle, not ownership.
  Ref<AudioClip> clip;
  bool loop = false;
  /// Linear, 0 to 1.
  float volume = 1.f;
  float pitch = 1.f;
  /// Plays `clip` each time the source becomes live (active and enabled); true by default.
  bool playOnAwake = true;
  /// The group the source plays through, or none.
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  void Play();
  void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1.f);
  void Stop();
  bool isPlaying() const;
  /// Seconds into the current play of `clip` (0 when it does not play; a loop wraps).
  float time() const;

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static double Now();
  bool CanPlay(const char* what) const;

  bool playing_ = false;    // `Play` ran and neither `Stop` nor the clip's end came since
  bool playLoops_ = false;  // `loop` as it was at `Play`
  double playStart_ = 0;
  double playEnd_ = 0;      // unscaled time the play ends; a loop ends only when stopped
  double oneShotsEnd_ = 0;  // unscaled time the last one-shot ends
  float clipLength_ = 0.f;  // length of the clip `Play` started, for `time`
  float playPitch_ = 1.f;

  friend class AudioSystem;
  // Ends a play whose clip is over (the audio system's step); true while still playing.
  bool Settle(double now);
  bool PlaysLoop() const { return playing_ && playLoops_; }
};

}  // namespace dreeve
