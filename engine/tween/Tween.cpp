/*
 * Implements the handle's queries and playback controls on top of `TweenCore`. Each call locks the
 * weak pointer and holds the result to its end, so the core survives callbacks that drop it
 * elsewhere. Play, pause and direction only set flags that `Advance` reads at the next update,
 * while rewinding, completing and killing act at once.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"

namespace dreeve {
namespace {

// Playback of nested tweens belongs to their sequence.
std::shared_ptr<detail::TweenCore> Controllable(const std::weak_ptr<detail::TweenCore>& weak, const char* what) {
  auto c = weak.lock();
  // A killed core can still be locked until its owner lets go of it, so the flag is tested as
  // well.
  if (!c || c->killed) return nullptr;
  if (c->nested) {
    Log::Warning(std::string("[Tween] ") + what + " refused: the tween is nested in a sequence");
    return nullptr;
  }
  return c;
}

}  // namespace

// An expired handle answers false; `SetLoops` then goes on to `With`, which does nothing for it.
bool TweenHandle::WarnIfNested(const char* what) const {
  auto c = core_.lock();
  if (!c || !c->nested) return false;
  Log::Warning(std::string("[Tween] ") + what + " refused: the tween is nested in a sequence");
  return true;
}

bool TweenHandle::IsActive() const {
  auto c = core_.lock();
  return c && !c->killed;
}

bool TweenHandle::IsPlaying() const {
  auto c = core_.lock();
  return c && !c->killed && c->playing;
}

bool TweenHandle::IsComplete() const {
  auto c = core_.lock();
  return c && !c->killed && c->complete;
}

bool TweenHandle::IsBackwards() const {
  auto c = core_.lock();
  return c && !c->killed && c->backwards;
}

bool TweenHandle::IsNested() const {
  auto c = core_.lock();
  return c && !c->killed && c->nested;
}

float TweenHandle::Duration(bool includeLoops) const {
  auto c = core_.lock();
  if (!c || c->killed) return 0;
  return includeLoops ? c->FullDuration() : c->duration;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  auto c = core_.lock();
  if (!c || c->killed) return 0;
  if (includeLoops || c->duration <= 0) return c->elapsed;
  // With a duration of 2 and 3 loops, 5 seconds elapsed is share 0.5 of the third loop, so 1
  // second.
  return c->ElapsedShare(false) * c->duration;
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
  auto c = core_.lock();
  if (!c || c->killed) return 0;
  return c->ElapsedShare(includeLoops);
}

int TweenHandle::CompletedLoops() const {
  auto c = core_.lock();
  return (c && !c->killed) ? c->CompletedLoops() : 0;
}

// On a tween standing complete and facing forward, the next `Advance` clears the flag again
// without callbacks.
void TweenHandle::Play() {
  if (auto c = Controllable(core_, "Play")) c->playing = true;
}

void TweenHandle::Pause() {
  if (auto c = Controllable(core_, "Pause")) c->playing = false;
}

void TweenHandle::PlayForward() {
  if (auto c = Controllable(core_, "PlayForward")) {
    c->backwards = false;
    c->playing = true;
  }
}

void TweenHandle::PlayBackwards() {
  if (auto c = Controllable(core_, "PlayBackwards")) {
    c->backwards = true;
    c->playing = true;
  }
}

void TweenHandle::Rewind() {
  if (auto c = Controllable(core_, "Rewind")) {
    c->Goto(0, true);
    // For a zero-length tween time 0 is also the end, so the silent `Goto` would leave it marked
    // complete.
    c->complete = false;
    c->playing = false;
  }
}

void TweenHandle::Complete() {
  auto c = Controllable(core_, "Complete");
  // Endless tweens have no end to jump to.
  if (!c || c->loops < 0) return;
  c->backwards = false;
  c->Goto(c->FullDuration(), false);
  // The callbacks raised by `Goto` may already have killed it.
  if (c->killed) return;
  if (c->autoKill) {
    c->Kill();
  } else {
    c->playing = false;
  }
}

void TweenHandle::Kill(bool complete) {
  auto c = Controllable(core_, "Kill");
  if (!c) return;
  if (complete && c->loops >= 0 && !c->complete) {
    c->backwards = false;
    c->Goto(c->FullDuration(), false);
  }
  c->Kill();
}

Task<> TweenHandle::ToTask() const {
  auto c = core_.lock();
  // A complete tween that was set to play backwards is under way again, so its awaiters wait for
  // the next completion or kill.
  if (!c || c->killed || (c->complete && !c->backwards)) return CompletedTask();
  // All awaiters share one source until `ResolveEnd` drops it; a replayed tween then gets a new
  // one.
  if (!c->endSource) c->endSource = std::make_unique<CompletionSource<>>();
  return c->endSource->AsTask();
}

}  // namespace dreeve
