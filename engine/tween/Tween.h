#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace dreeve {

/// A handle to a tween or a sequence. It holds no ownership: the tween manager (or the sequence
/// the tween was added to) owns the tween, and the handle reads empty once the tween was killed
/// (by `Kill`, by completing with auto-kill on, through its link or target, or at engine
/// shutdown). Every call on an empty handle does nothing and queries answer 0/false. Safe to
/// keep across frames and across `co_await`.
///
/// Tweens nested in a sequence are driven by it: their ease and callbacks apply, but changing
/// their loops and their playback controls (`Play`, `Pause`, `Kill`, ...) are refused with a
/// warning.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}

  /// True while the tween exists (not killed).
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const;
  /// True while it stands at its end after playing forward (kept tweens stay so until moved).
  bool IsComplete() const;
  bool IsBackwards() const;
  bool IsNested() const;

  /// Seconds of one loop, or of all loops together (infinity when endless).
  float Duration(bool includeLoops = true) const;
  /// Seconds played from the start, over all loops or within the current one.
  float Elapsed(bool includeLoops = true) const;
  /// Share of the whole duration played (0..1), over all loops or within the current one.
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;

  /// Resumes playing in the current direction.
  void Play();
  void Pause();
  /// Plays forward from where it stands (nothing more when at its end).
  void PlayForward();
  /// Plays backward from where it stands, towards its start, where it pauses.
  void PlayBackwards();
  /// Goes back to the start (taking the start values if it never ran) and pauses. No callbacks.
  void Rewind();
  /// Jumps to the end, raising update and complete; then kills it when auto-kill is on.
  void Complete();
  /// Ends the tween: raises its kill callback and resumes its awaiters. With `complete`, it
  /// first jumps to its end (raising complete).
  void Kill(bool complete = false);

  /// Resolves when the tween completes or is killed, whichever comes first; at once when the
  /// handle is empty or the tween already stands complete. Cancelled when the engine shuts down
  /// with the tween still running.
  Task<> ToTask() const;

  /// For the library and the engine's own shortcuts.
  std::shared_ptr<detail::TweenCore> Core() const { return core_.lock(); }

 protected:
  /// True (after logging a warning naming `what`) when the tween is nested in a sequence.
  bool WarnIfNested(const char* what) const;

  std::weak_ptr<detail::TweenCore> core_;
};

/// The chainable settings, shared by `Tween` and `Sequence`; each returns the same handle. They
/// take effect before the tween's first update (ease, loops, relative, snapping, axis) or at once
/// (callbacks, target, link, auto-kill).
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  /// A standard ease (the default is the manager's default ease, out-quadratic).
  Self& SetEase(Ease ease) {
    return With([&](detail::TweenCore& c) {
      c.ease = ease;
      c.customEase = nullptr;
    });
  }
  /// An authored ease, such as an animation curve evaluated over [0, 1].
  Self& SetEase(EaseFunction ease) {
    return With([&](detail::TweenCore& c) { c.customEase = std::move(ease); });
  }
  /// `loops` -1 repeats forever (not allowed inside a sequence, where it counts as 1).
  /// Refused (with a warning) once the tween is in a sequence, whose timeline is laid out already.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (WarnIfNested("SetLoops")) return static_cast<Self&>(*this);
    return With([&](detail::TweenCore& c) {
      c.loops = loops == 0 ? 1 : loops;
      c.loopType = type;
    });
  }
  /// The end value is an offset from the value at the tween's start.
  Self& SetRelative(bool relative = true) {
    return With([&](detail::TweenCore& c) { c.relative = relative; });
  }
  /// Values are rounded to whole units.
  Self& SetSnapping(bool snapping = true) {
    return With([&](detail::TweenCore& c) { c.snapping = snapping; });
  }
  /// Off: the tween stays (paused at its end) after completing, until killed.
  Self& SetAutoKill(bool autoKill) {
    return With([&](detail::TweenCore& c) { c.autoKill = autoKill; });
  }
  /// The object `Tweens::Kill(target)` finds it by; a root tween whose target is destroyed is
  /// killed at its next update.
  Self& SetTarget(const Object* target) {
    return With([&](detail::TweenCore& c) {
      c.hasTarget = target != nullptr;
      c.target = target != nullptr ? target->Id() : ObjectId{};
    });
  }
  /// Ties the tween's life to an object: it is killed at its first update after the object was
  /// destroyed (its kill callback runs, its complete callback does not).
  Self& SetLink(const Object* object) {
    return With([&](detail::TweenCore& c) {
      c.hasLink = object != nullptr;
      c.link = object != nullptr ? object->Id() : ObjectId{};
    });
  }
  Self& OnStart(std::function<void()> fn) {
    return With([&](detail::TweenCore& c) { c.onStart = std::move(fn); });
  }
  Self& OnUpdate(std::function<void()> fn) {
    return With([&](detail::TweenCore& c) { c.onUpdate = std::move(fn); });
  }
  Self& OnComplete(std::function<void()> fn) {
    return With([&](detail::TweenCore& c) { c.onComplete = std::move(fn); });
  }
  Self& OnKill(std::function<void()> fn) {
    return With([&](detail::TweenCore& c) { c.onKill = std::move(fn); });
  }

 protected:
  template <class F>
  Self& With(F&& f) {
    if (auto c = core_.lock(); c && !c->killed) f(*c);
    return static_cast<Self&>(*this);
  }
};

/// A handle to a single tween (see `TweenHandle`).
class Tween : public TweenSettings<Tween> {
 public:
  using TweenSettings::TweenSettings;
  /// Vector tweens only: animate just this axis.
  Tween& SetAxisConstraint(AxisConstraint axis) {
    return With([&](detail::TweenCore& c) { c.axis = axis; });
  }
};

}  // namespace dreeve
