#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace dreeve {

/// Owns and advances every root tween of the engine. Each frame's update phase, after the
/// components' `Update` and the task continuations, advances the playing tweens by
/// `Time::deltaTime` (scaled game time) in the order they were made. A tween first moves in the
/// frame after the one it was made in (so a tween of d seconds made at game time T completes at
/// the first update at or after T + d, together with a `Delay(d)` started beside it). A
/// callback that throws is logged and the pass goes on. At engine shutdown the tweens are
/// dropped without callbacks and awaiters of their end are cancelled.
class TweenManager final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Tween;

  TweenManager() = default;
  ~TweenManager() override;

  void Update() override;

  /// Takes ownership of a new root tween.
  void Add(std::shared_ptr<detail::TweenCore> tween);
  /// Kills (optionally completing first) every root tween whose target is `target`; answers
  /// how many. Tweens nested in sequences are reached only through their sequence.
  int KillTarget(ObjectId target, bool complete);
  /// Root tweens alive (playing or not).
  std::size_t ActiveCount() const;

  /// Ease given to every new tween and sequence.
  Ease defaultEase = Ease::OutQuad;

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_, incoming_;
};

}  // namespace dreeve
