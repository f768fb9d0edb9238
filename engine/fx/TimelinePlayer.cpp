/*
 * Runs a timeline's clock and calls the receivers bound to each signal as its marker is reached.
 * Play and Stop set the state, Advance moves the time and walks nextMarker_ through the sorted
 * markers, and Emit calls the receivers. Since a receiver can stop, restart or destroy the player
 * in the middle of this, Advance and Emit work on local copies and recheck the player after each
 * call.
 */
#include "engine/fx/TimelinePlayer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"
#include "engine/fx/EffectsSystem.h"

namespace dreeve {

void TimelinePlayer::SetAsset(TimelineAsset* asset) {
  // The old run ends, and raises its stopped event, while the old asset is still set.
  Stop();
  asset_ = Ref<TimelineAsset>(asset);
}

void TimelinePlayer::Play() {
  if (state_ == PlayState::Playing) return;
  // Resuming keeps the time, the next marker and the run number, and does not raise played again.
  if (state_ == PlayState::Paused && asset_) {
    state_ = PlayState::Playing;
    return;
  }
  if (!asset_) {
    Log::Warning("[Timeline] " + name() + ": no timeline to play", this);
    state_ = PlayState::Stopped;
    time_ = 0;
    return;
  }
  state_ = PlayState::Playing;
  time_ = 0;
  nextMarker_ = 0;
  ++run_;
  // Raised last, so a handler that calls Stop or Pause acts on a run that is fully set up.
  played_.Raise();
}

void TimelinePlayer::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::Stop() {
  if (state_ == PlayState::Stopped) return;
  state_ = PlayState::Stopped;
  time_ = 0;
  nextMarker_ = 0;
  ++run_;
  // The fields are reset before the event, so a handler may call Play and its new run is not
  // overwritten.
  stopped_.Raise();
}

double TimelinePlayer::duration() const {
  const TimelineAsset* a = asset_.Get();
  return a != nullptr ? a->duration() : 0.0;
}

void TimelinePlayer::BindSignal(std::string signal, std::function<void()> receiver) {
  Receiver r;
  r.signal = std::move(signal);
  r.none = std::move(receiver);
  receivers_.push_back(std::move(r));
}

void TimelinePlayer::BindSignalBool(std::string signal, std::function<void(bool)> receiver, bool argument) {
  Receiver r;
  r.signal = std::move(signal);
  r.withBool = std::move(receiver);
  r.boolArgument = argument;
  receivers_.push_back(std::move(r));
}

void TimelinePlayer::BindSignalObject(std::string signal, std::function<void(Object*)> receiver, Object* argument) {
  Receiver r;
  r.signal = std::move(signal);
  r.withObject = std::move(receiver);
  r.hasObjectArgument = argument != nullptr;
  r.objectArgument = Ref<Object>(argument);
  receivers_.push_back(std::move(r));
}

void TimelinePlayer::UnbindSignal(std::string_view signal) {
  std::erase_if(receivers_, [signal](const Receiver& r) { return r.signal == signal; });
}

void TimelinePlayer::Advance(double dt) {
  if (state_ != PlayState::Playing || dt < 0) return;
  const TimelineAsset* a = asset_.Get();
  if (a == nullptr) {
    Log::Warning("[Timeline] " + name() + ": the timeline is gone; stopping", this);
    Stop();
    return;
  }
  const Ref<TimelinePlayer> self(this);
  const std::uint64_t run = run_;
  const double duration = a->duration();
  // The time is clamped to the end: at 4.4 of 4.5 seconds, a step of 0.2 gives 4.5, a marker at
  // 4.5 still fires, and then the player stops.
  time_ = std::min(time_ + dt, duration);
  // Copy: a receiver may destroy the player, and with it nothing else must be touched.
  const std::vector<SignalMarker> markers = a->markers();
  while (nextMarker_ < markers.size() && markers[nextMarker_].time <= time_) {
    // The index moves on before the call, so a receiver that pauses the player does not get the
    // same marker again after resuming.
    const std::string& signal = markers[nextMarker_++].signal;
    Emit(signal);
    // The handle is tested first because the members can't be read once the player is destroyed. A
    // changed run number reveals a stop followed by a new Play, which the state alone would hide.
    if (!self || run_ != run || state_ != PlayState::Playing) return;
  }
  if (time_ >= duration) Stop();
}

void TimelinePlayer::Emit(const std::string& signal) {
  const Ref<TimelinePlayer> self(this);
  const auto failure = [&signal] { return "[Timeline] signal " + signal; };
  // Copying the list also shares ownership of each calls object, so it outlives the player if a
  // call destroys it.
  const std::vector<AuthoredSignal> authored = authoredSignals_;
  for (const AuthoredSignal& a : authored) {
    if (a.signal != signal) continue;
    LoggedCall([&] { a.calls->Invoke(); }, failure);
    if (!self) return;
  }
  // Copy: receivers may bind or unbind.
  const std::vector<Receiver> receivers = receivers_;
  for (const Receiver& r : receivers) {
    if (r.signal != signal) continue;
    LoggedCall(
        [&] {
          if (r.none) {
            r.none();
          } else if (r.withBool) {
            r.withBool(r.boolArgument);
          } else if (r.withObject) {
            Object* argument = r.objectArgument.Get();
            // Tells an object that has since gone from a null that was bound on purpose, which is
            // passed on to the receiver.
            if (r.hasObjectArgument && argument == nullptr) {
              Log::Warning("[Timeline] signal " + signal + ": the bound object is gone; receiver skipped");
              return;
            }
            r.withObject(argument);
          }
        },
        failure);
    if (!self) return;
  }
}

void TimelinePlayer::Awake() {
  if (playOnAwake && asset_) Play();
}

void TimelinePlayer::OnEnable() {
  Engine::Current().System<EffectsSystem>().Register(this);
}

void TimelinePlayer::OnDisable() {
  if (Engine* e = Engine::TryCurrent()) e->System<EffectsSystem>().Unregister(this);
}

}  // namespace dreeve
