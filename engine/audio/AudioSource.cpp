/*
 * Models playback as end times on the unscaled clock instead of producing sound. Play and
 * PlayOneShot work out when a sound ends and hand the play to AudioSystem::Record, while isPlaying
 * and time compare the stored values with the current time. OnEnable registers the source with
 * AudioSystem, whose Update calls Settle to clear plays that have ended; OnDisable stops and
 * unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dreeve {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// Seconds a clip of `length` lasts at `pitch`; a still pitch never ends.
double Duration(float length, float pitch) {
  const double speed = std::fabs(static_cast<double>(pitch));
  return speed > 0 ? static_cast<double>(length) / speed : kForever;
}

}  // namespace

double AudioSource::Now() {
  return Engine::Current().TimeData().unscaledTime;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("[Audio] ") + what + " on an audio source that is not active and enabled: nothing plays",
               this);
  return false;
}

void AudioSource::Play() {
  const AudioClip* playing = clip.Get();
  if (playing == nullptr || !CanPlay("Play")) return;
  const double now = Now();
  playing_ = true;
  // Loop, length and pitch are copied so that changing the fields during a play does not alter its
  // end or its reported time.
  playLoops_ = loop;
  playStart_ = now;
  // The end is an absolute time: a 3 s clip started at 10 with pitch -1.5 ends at 10 + 3 / 1.5 =
  // 12.
  playEnd_ = loop ? kForever : now + Duration(playing->length(), pitch);
  clipLength_ = playing->length();
  playPitch_ = pitch;
  Engine::Current().System<AudioSystem>().Record(*this, *playing, volume, loop);
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
  if (oneShotClip == nullptr) {
    Log::Warning("[Audio] PlayOneShot without a clip: nothing plays", this);
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  const double end = Now() + Duration(oneShotClip->length(), pitch);
  // One value covers all overlapping one-shots, so it only moves later: an end of 11 leaves a
  // stored 12 as it is.
  if (end > oneShotsEnd_) oneShotsEnd_ = end;
  Engine::Current().System<AudioSystem>().Record(*this, *oneShotClip, volume * volumeScale, false);
}

void AudioSource::Stop() {
  playing_ = false;
  oneShotsEnd_ = 0;
}

bool AudioSource::isPlaying() const {
  const double now = Now();
  return (playing_ && (playLoops_ || now < playEnd_)) || now < oneShotsEnd_;
}

float AudioSource::time() const {
  if (!playing_ || clipLength_ <= 0.f) return 0.f;
  const double elapsed = (Now() - playStart_) * std::fabs(static_cast<double>(playPitch_));
  // After 7 s of clip time, a 3 s clip reads 1 when looping and 3 when not.
  if (playLoops_) return static_cast<float>(std::fmod(elapsed, static_cast<double>(clipLength_)));
  return static_cast<float>(std::min(elapsed, static_cast<double>(clipLength_)));
}

bool AudioSource::Settle(double now) {
  if (playing_ && !playLoops_ && now >= playEnd_) playing_ = false;
  if (oneShotsEnd_ != 0 && now >= oneShotsEnd_) oneShotsEnd_ = 0;
  return isPlaying();
}

void AudioSource::OnEnable() {
  Engine::Current().System<AudioSystem>().Register(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* system = Engine::FindCurrentSystem<AudioSystem>()) system->Unregister(this);
}

}  // namespace dreeve
