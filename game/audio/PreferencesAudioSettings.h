#pragma once

#include <string_view>

#include "game/audio/IAudioSettings.h"

namespace Audio {

/// The enable flags from the preferences store: on when the integer under the key is above 0. An
/// absent key reads 0, so a fresh installation is silent; nothing in the game writes either key.
class PreferencesAudioSettings final : public IAudioSettings {
 public:
  static constexpr std::string_view MUSIC_ENABLE_KEY = "MusicEnable";
  static constexpr std::string_view SOUND_ENABLE_KEY = "SoundEnable";

  bool MusicEnabled() const override;
  bool SoundEnabled() const override;
};

}  // namespace Audio
