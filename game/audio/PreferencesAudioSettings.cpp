/*
 * Reads the flag anew at each call: 1 counts as on, 0 or a negative number as off.
 */
#include "game/audio/PreferencesAudioSettings.h"

#include "engine/core/Preferences.h"

namespace Audio {

bool PreferencesAudioSettings::MusicEnabled() const {
  return dreeve::Preferences::GetInt(MUSIC_ENABLE_KEY, 0) > 0;
}

bool PreferencesAudioSettings::SoundEnabled() const {
  return dreeve::Preferences::GetInt(SOUND_ENABLE_KEY, 0) > 0;
}

}  // namespace Audio
