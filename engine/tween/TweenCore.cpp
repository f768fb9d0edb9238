/*
 * Turns time since a tween's start into values and callbacks. `Advance` steps a root tween's time,
 * `Goto` records it and raises the events, and `ApplyAt` maps it to a loop and an eased share.
 * That share goes to the tweener's apply function or, in a sequence, becomes an inner time from
 * which each child gets its own `Goto`. Callbacks may kill the tween, so `killed` is tested again
 * after they run.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/LoggedCall.h"

namespace dreeve::detail {

float TweenCore::FullDuration() const {
  if (loops < 0) return duration > 0 ? std::numeric_limits<float>::infinity() : 0.f;
  return duration * static_cast<float>(std::max(loops, 1));
}

float TweenCore::EaseAt(float t) const {
  if (customEase) return customEase(std::clamp(t, 0.f, 1.f));
  return Easing::Evaluate(ease, t);
}

int TweenCore::CompletedLoops() const {
  if (duration <= 0) return complete ? std::max(loops, 1) : 0;
  // The small addend absorbs rounding: a quotient of 0.9999995 counts as one finished loop.
  int done = static_cast<int>(std::floor(elapsed / duration + 1e-6f));
  if (loops >= 0) done = std::min(done, std::max(loops, 1));
  return done;
}

float TweenCore::ElapsedShare(bool includeLoops) const {
  const float full = FullDuration();
  if (duration <= 0) return complete ? 1.f : 0.f;
  if (includeLoops && std::isfinite(full)) return std::clamp(elapsed / full, 0.f, 1.f);
  // Without this the last moment would fold to 0: with duration 2, 3 loops and 6 elapsed, `pos` is
  // 0.
  if (loops >= 0 && elapsed >= full) return 1.f;
  const float pos = elapsed - std::floor(elapsed / duration) * duration;
  return std::clamp(pos / duration, 0.f, 1.f);
}

void TweenCore::Call(const std::function<void()>& fn, const char* what) {
  if (!fn) return;
  auto copy = fn;  // the callback may replace itself
  LoggedCall(copy, [what] { return std::string("[Tween] ") + what + " callback failed"; });
}

void TweenCore::Startup() {
  if (startedUp) return;
  // Set before the getter runs, so a nested `Goto` cannot capture twice.
  startedUp = true;
  if (kind == Kind::Tweener && startup) {
    auto s = startup;
    Call([&] { s(*this); }, "getter");
  }
}

void TweenCore::ApplyAt(float t, bool silent) {
  float share = 1;
  if (duration > 0) {
    int loop;
    float pos;
    // The end belongs to the last loop. With duration 2 and 3 restarting loops, t = 6 gives loop 2
    // and pos 2, share 1; plain division would give loop 3 and pos 0, back at the start.
    if (loops >= 0 && t >= FullDuration()) {
      loop = std::max(loops, 1) - 1;
      pos = duration;
    } else {
      loop = static_cast<int>(std::floor(t / duration));
      pos = t - static_cast<float>(loop) * duration;
    }
    // Mirrored before easing, so odd loops retrace the same curve: duration 2 and t = 2.5 give pos
    // 0.5, turned into 1.5, share 0.75.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) pos = duration - pos;
    share = std::clamp(pos / duration, 0.f, 1.f);
  } else if (loopType == LoopType::Yoyo && std::max(loops, 1) % 2 == 0) {
    // An even number of yoyo loops finishes at the start, even with no duration.
    share = 0;
  }
  const float eased = EaseAt(share);
  if (kind == Kind::Tweener) {
    if (apply) {
      // A throwing getter or setter must not stop the rest of the pass: logged like a callback.
      auto a = apply;
      Call([&] { a(*this, eased); }, "setter");
    }
  } else {
    ApplySequence(eased * duration, silent);
  }
}

// Visits the children in list order going forward and in reverse going back, so when several drive
// the same property, a rewind applies the earliest one last.
void TweenCore::ApplySequence(float inner, bool silent) {
  const bool forward = inner >= innerPosition;
  innerPosition = inner;
  auto visit = [&](const Item& it) {
    TweenCore& c = *it.tween;
    if (c.killed || killed) return;
    float local = inner - it.start;
    if (!c.startedUp && local < 0) return;  // not reached yet: its start value is not taken
    // A step that jumps over a child still brings it to its end: a 2-second child starting at 1
    // gets local 2 when inner is 5.
    local = std::clamp(local, 0.f, c.FullDuration());
    // Keeps children already standing at this time from raising update again.
    if (c.startedUp && local == c.elapsed) return;
    c.Goto(local, silent);
  };
  // Copy: a callback may kill the sequence, but the children stay owned by this copy.
  const std::vector<Item> list = items;
  if (forward) {
    for (const auto& it : list) visit(it);
  } else {
    for (auto it = list.rbegin(); it != list.rend(); ++it) visit(*it);
  }
}

void TweenCore::Goto(float t, bool silent) {
  if (killed) return;
  Startup();
  if (!silent && !startFired) {
    startFired = true;
    Call(onStart, "start");
    if (killed) return;
  }
  // Stored before applying, so setters and callbacks see the new time.
  elapsed = t;
  ApplyAt(t, silent);
  if (killed) return;
  const bool atEnd = loops >= 0 && t >= FullDuration();
  if (!atEnd) {
    complete = false;
  }
  if (silent) {
    complete = atEnd;
    return;
  }
  Call(onUpdate, "update");
  if (killed) return;
  if (atEnd && !complete) {
    complete = true;
    Call(onComplete, "complete");
    // Awaiters are resolved after the complete callback has run.
    ResolveEnd();
  }
}

void TweenCore::Advance(float dt) {
  if (killed || nested) return;
  // Checked before the play state: a paused or kept tween must not outlive its object either.
  if ((hasLink && !Object::IsAlive(link)) || (hasTarget && !Object::IsAlive(target))) {
    Kill();
    return;
  }
  if (!playing) return;
  const float full = FullDuration();
  // A kept tween set playing at its end stops here, without another update callback.
  if (!backwards && complete && startedUp) {
    playing = false;
    return;
  }
  float t = elapsed + (backwards ? -dt : dt);
  if (t < 0) t = 0;
  if (loops >= 0 && t > full) t = full;
  Goto(t, false);
  if (killed) return;
  // The direction is read again after the callbacks, so calling `PlayBackwards` on completion
  // keeps the tween alive and playing.
  if (!backwards && loops >= 0 && t >= full) {
    if (autoKill) {
      Kill();
    } else {
      playing = false;
    }
  } else if (backwards && t <= 0) {
    playing = false;
  }
}

void TweenCore::Kill() {
  if (killed) return;
  // Set first, so a `Kill` from the children's or its own kill callback returns at once.
  killed = true;
  playing = false;
  for (const auto& it : items) it.tween->Kill();
  Call(onKill, "kill");
  ResolveEnd();
}

void TweenCore::ResolveEnd() {
  if (!endSource) return;
  // Emptied before resolving, so a source resolves once and a later `ToTask` makes a new one.
  auto source = std::move(endSource);
  source->TrySetResult();
}

}  // namespace dreeve::detail
