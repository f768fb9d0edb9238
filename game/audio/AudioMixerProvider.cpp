/*
 * Holds the mixer and turns an on/off setting into a volume on it. `UpdateSoundActivity` finds the
 * group first, then sets the parameter on the mixer that group belongs to. Group and parameter
 * names arrive separately, so the caller has to pair them.
 */
#include "game/audio/AudioMixerProvider.h"

#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Audio {

AudioMixerProvider::AudioMixerProvider(IAudioDatabase& database, IAudioSettings& settings)
    : audioMixer(database.GetAudioMixer(std::string(AUDIO_MIXER_KEY))), settings(settings) {}

AudioMixerProvider::~AudioMixerProvider() {
  // Matches the one load taken in the constructor. Had that load thrown, there would be no object
  // and this would not run.
  if (auto* catalog = dreeve::Engine::FindCurrentSystem<dreeve::ContentCatalog>()) catalog->Release(audioMixer.Get());
}

void AudioMixerProvider::UpdateSoundActivity(std::string_view groupName, std::string_view soundParameterName,
                                             bool paramEnabled) {
  dreeve::AudioMixerGroup* group = GetAudioMixerGroupByName(groupName);
  if (group == nullptr) {
    dreeve::Log::Error("[Audio] The mixer has no group \"" + std::string(groupName) +
                       "\": its volume stays as authored");
    return;
  }
  // 0 dB is an amplitude factor of 1; -80 dB is 10^(-80/20) = 0.0001, practically silence.
  if (!group->audioMixer().SetFloat(soundParameterName, paramEnabled ? kEnabledVolume : kDisabledVolume))
    dreeve::Log::Warning("[Audio] The mixer exposes no parameter \"" + std::string(soundParameterName) +
                         "\": the group \"" + group->path() + "\" keeps its authored volume");
}

dreeve::AudioMixerGroup* AudioMixerProvider::GetAudioMixerGroupByName(std::string_view groupName) const {
  dreeve::AudioMixer* mixer = audioMixer.Get();
  return mixer != nullptr ? mixer->FindMatchingGroup(groupName) : nullptr;
}

}  // namespace Audio
