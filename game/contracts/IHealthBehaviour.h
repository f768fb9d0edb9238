#pragma once

#include "engine/core/Event.h"

namespace Player {

/// An integer hit-point model, clamped to the range from 0 to its maximum. Main thread only;
/// listeners run synchronously inside the operation that raises them, in subscription order.
class IHealthBehaviour {
 public:
  virtual ~IHealthBehaviour() = default;

  /// Raised when the hit points have just reached 0 (once per fall; a hit at 0 raises nothing).
  virtual dreeve::Event<>& OnHealthOver() = 0;
  /// Raised with new minus old hit points after every real change (never with 0).
  virtual dreeve::Event<int>& OnHealthChanged() = 0;
  /// Raised when the hit points were refilled to the maximum by `ReinitHp`.
  virtual dreeve::Event<>& OnHealthReseted() = 0;

  /// `CurrentHp` divided by the maximum, as a float; 0 (never NaN) when the maximum is 0 or less.
  virtual float CurrentPercent() const = 0;
  virtual int CurrentHp() const = 0;

  /// Refills the hit points to the maximum and raises `OnHealthReseted` (also when already full).
  virtual void ReinitHp() = 0;
  /// Loses up to `damageValue` hit points; returns the amount actually lost (negative values
  /// heal and return a negative amount).
  virtual int Damage(int damageValue) = 0;
  /// Gains up to `healValue` hit points; returns the amount actually gained.
  virtual int Heal(int healValue) = 0;
};

}  // namespace Player
