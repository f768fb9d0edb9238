#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tween/Ease.h"

namespace dreeve {

/// How a tween with several loops plays each one.
enum class LoopType {
  Restart,  ///< every loop runs from the start to the end
  Yoyo,     ///< odd loops run back from the end to the start
};

/// Restricts a vector tween to some of its axes (the others keep the target's current value).
enum class AxisConstraint { None, X, Y, Z };

namespace detail {

/// The state of one tween or sequence. Owned by the `TweenManager` (root tweens) or by the
/// sequence that holds it; game code reaches it only through `Tween`/`Sequence` handles, which
/// keep a weak reference. Not part of the public API: the value-tween templates need it.
class TweenCore {
 public:
  enum class Kind { Tweener, Sequence };
  struct Item {
    std::shared_ptr<TweenCore> tween;
    float start = 0;
  };

  explicit TweenCore(Kind k) : kind(k) {}
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  /// Length of every loop together; infinity for endless loops.
  float FullDuration() const;
  /// The eased share of the change at the share `t` of one loop.
  float EaseAt(float t) const;
  /// Share of the elapsed time (over all loops, or within the current loop).
  float ElapsedShare(bool includeLoops) const;
  int CompletedLoops() const;

  /// Moves to `t` seconds from the start (all loops counted), applying the value. Unless
  /// `silent`, raises start (the first time), update and complete (on arrival at the end).
  void Goto(float t, bool silent);
  /// Advances a root tween by `dt` in its play direction (the manager's update).
  void Advance(float dt);
  /// Ends the tween (and a sequence's children): raises kill and resumes every awaiter.
  void Kill();
  /// Captures start values (once).
  void Startup();

  Kind kind;
  float duration = 0;  ///< one loop, seconds
  int loops = 1;       ///< -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  EaseFunction customEase;
  bool relative = false, snapping = false, autoKill = true;
  AxisConstraint axis = AxisConstraint::None;
  bool hasTarget = false, hasLink = false;
  ObjectId target, link;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  bool playing = true, backwards = false, killed = false, startedUp = false, startFired = false, complete = false;
  bool nested = false;
  float elapsed = 0;
  std::int64_t createdFrame = 0;  ///< frame it was made in; it first moves in a later one

  /// Tweeners: captures the start value; applies the eased share.
  std::function<void(TweenCore&)> startup;
  std::function<void(TweenCore&, float)> apply;

  /// Sequences: the children with their start times; the inner time last applied.
  std::vector<Item> items;
  float lastItemStart = 0;
  float innerPosition = 0;

  /// Awaiters of the end; made on first request, resolved (and dropped) on complete or kill.
  std::unique_ptr<CompletionSource<>> endSource;

 private:
  void ApplyAt(float t, bool silent);
  void ApplySequence(float innerTime, bool silent);
  void ResolveEnd();
  void Call(const std::function<void()>& fn, const char* what);
};

}  // namespace detail
}  // namespace dreeve
