#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/contracts/IHealthBehaviour.h"

namespace Player {

/// The plain hit-point model. It starts at 0 hit points: its owner calls `ReinitHp()` when it
/// starts. Owned through a `std::shared_ptr` by whoever made it; listeners hold `Subscription`s.
class CommonHealthBehaviour : public IHealthBehaviour {
 public:
  /// Sets the maximum only; the hit points stay 0 until `ReinitHp()`.
  explicit CommonHealthBehaviour(int maxHp);

  dreeve::Event<>& OnHealthOver() override { return onHealthOver; }
  dreeve::Event<int>& OnHealthChanged() override { return onHealthChanged; }
  dreeve::Event<>& OnHealthReseted() override { return onHealthReseted; }

  /// The hit points as a share of the maximum; 0 when the maximum is 0 or less, so a model
  /// without hit points reads as dead.
  float CurrentPercent() const override;
  int CurrentHp() const override { return currentHp; }
  int MaxHp() const { return maxHp; }

  /// Refills to the maximum (to 0 for a maximum below 0), then raises `OnHealthReseted`.
  void ReinitHp() override;
  int Heal(int healValue) override;
  int Damage(int damageValue) override;

  /// Sets the maximum alone: the hit points are not clamped and nothing is raised.
  void SetMaxHp(int value) { maxHp = value; }

 protected:
  /// Moves the hit points by `delta`, clamped to [0, maximum] (in 64 bits, so no value of
  /// `delta` overflows). An unchanged value raises nothing; otherwise `OnHealthChanged(new - old)`,
  /// then `OnHealthOver` when the hit points, read after those listeners, are 0. Returns new - old.
  int ChangeHp(std::int64_t delta);

 private:
  dreeve::Event<> onHealthOver;
  dreeve::Event<int> onHealthChanged;
  dreeve::Event<> onHealthReseted;
  int currentHp = 0;
  int maxHp = 0;
};

}  // namespace Player
