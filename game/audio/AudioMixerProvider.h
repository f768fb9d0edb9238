#pragma once

#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "game/audio/IAudioDatabase.h"
#include "game/audio/IAudioSettings.h"

namespace Audio {

/// The game's mixer and its two groups, made by the audio service. It holds one load of the mixer
/// "AudioMixer" and gives it back when it goes.
class AudioMixerProvider {
 public:
  static constexpr std::string_view AUDIO_MIXER_MUSIC_KEY = "Music";
  static constexpr std::string_view AUDIO_MIXER_SOUNDS_KEY = "Sounds";
  static constexpr std::string_view AUDIO_MIXER_KEY = "AudioMixer";
  static constexpr std::string_view MUSIC_VOLUME_KEY = "MusicVolume";
  static constexpr std::string_view SOUND_VOLUME_KEY = "SoundVolume";

  /// Loads the mixer "AudioMixer" through the database; a missing or bad mixer throws its
  /// `ContentError`.
  AudioMixerProvider(IAudioDatabase& database, IAudioSettings& settings);
  ~AudioMixerProvider();
  AudioMixerProvider(const AudioMixerProvider&) = delete;
  AudioMixerProvider& operator=(const AudioMixerProvider&) = delete;

  /// Sets the exposed `soundParameterName` to 0 dB when `paramEnabled`, else to -80 dB, after
  /// finding the group `groupName`. No such group: an error is logged and the volume stays as
  /// authored; no such parameter: a warning is logged and the group keeps its authored volume.
  void UpdateSoundActivity(std::string_view groupName, std::string_view soundParameterName, bool paramEnabled);
  /// The first group of the mixer whose path matches `groupName` (`AudioMixer::FindMatchingGroup`),
  /// or null. Valid for the current call.
  dreeve::AudioMixerGroup* GetAudioMixerGroupByName(std::string_view groupName) const;

  /// The mixer, or null once it is gone.
  dreeve::AudioMixer* Mixer() const { return audioMixer.Get(); }
  IAudioSettings& Settings() const { return settings; }

  static constexpr float kEnabledVolume = 0.f;
  static constexpr float kDisabledVolume = -80.f;

 private:
  dreeve::Ref<dreeve::AudioMixer> audioMixer;
  IAudioSettings& settings;
};

}  // namespace Audio
