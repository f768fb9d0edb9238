/*
 * Reports sound activity from two sources. The engine's `AudioSystem` supplies the totals for both
 * the status line and the summary; the game's audio service supplies the details per key, per
 * mixer group and for the pool. The totals fall back to zero without an audio system, while the
 * details are left out when no service was made.
 */
#include "app/dreeve/AudioStatus.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/audio/AudioService.h"

namespace dreeve::app {
namespace {

// Null covers four cases: no scope, a scope not yet built, no service created, or a service of
// another type.
Audio::AudioService* MadeAudioService() {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  if (scope == nullptr || !scope->IsBuilt()) return nullptr;
  return dynamic_cast<Audio::AudioService*>(scope->GetContainer().FindCreated<Audio::IAudioService>());
}

// Rounds to a tenth: -3.26 becomes -32.6, then -33, and prints as "-3.3 dB". The stream drops
// trailing zeros, so -6 prints as "-6 dB".
std::string Decibels(float value) {
  std::ostringstream text;
  text << std::round(value * 10.f) / 10.f << " dB";
  return text.str();
}

}  // namespace

std::string DescribeAudioStatus(Engine& engine) {
  const AudioSystem* audio = engine.FindSystem<AudioSystem>();
  const auto plays = audio != nullptr ? audio->PlayCount() : 0;
  const auto loops = audio != nullptr ? audio->LiveLoopCount() : 0;
  return " plays=" + std::to_string(plays) + " loops=" + std::to_string(loops);
}

void WriteAudioSummary(Engine& engine, std::ostream& out) {
  const AudioSystem* audio = engine.FindSystem<AudioSystem>();
  out << "dreeve: sounds: " << (audio != nullptr ? audio->PlayCount() : 0) << " plays, "
      << (audio != nullptr ? audio->LiveLoopCount() : 0) << " loops held\n";
  const Audio::AudioService* service = MadeAudioService();
  if (service == nullptr) return;
  for (const auto& [key, tally] : service->PlaysPerKey()) {
    out << "dreeve: sound " << key << ": " << tally.plays << (tally.plays == 1 ? " play" : " plays");
    if (tally.group.empty()) {
      out << " in no group\n";
    } else {
      out << " in " << tally.group << " at " << Decibels(tally.groupVolume) << "\n";
    }
  }
  if (const AudioMixer* mixer = service->MixerProvider().Mixer()) {
    out << "dreeve: mixer " << mixer->Key() << ":";
    // The first group follows the colon after a space, later ones after a comma.
    const char* separator = " ";
    for (const auto& group : mixer->groups()) {
      out << separator << group->path() << " " << Decibels(group->volume());
      separator = ", ";
    }
    out << "\n";
  }
  const Audio::AudioSourcePool& pool = service->SourcePool();
  out << "dreeve: audio source pool: " << pool.Size() << " sources, " << pool.FreeCount() << " free\n";
}

}  // namespace dreeve::app
