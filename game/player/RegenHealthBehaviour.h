#pragma once

#include "game/player/CommonHealthBehaviour.h"
#include "game/player/IUpdateReceiver.h"

namespace Player {

/// The player's hit-point model: after a cooldown that restarts with every hit leaving it alive,
/// it heals a share of its maximum at a fixed interval until full. It never revives: at 0 hit
/// points nothing regenerates. Ticked by its owner with the frame time (`OnUpdate`).
class RegenHealthBehaviour : public CommonHealthBehaviour, public IUpdateReceiver {
 public:
  /// `hpRegenPercent`: share of the maximum per step (0.05 heals 5 percent);
  /// `hpRegenCooldown`: seconds without regeneration after a hit; `hpRegenInterval`: seconds
  /// between two steps. Starts at 0 hit points, both timers at 0.
  RegenHealthBehaviour(int maxHp, float hpRegenPercent, float hpRegenCooldown, float hpRegenInterval);

  /// Loses hit points; a hit that takes at least one and leaves the owner alive restarts the
  /// cooldown (the remaining interval is left as it is).
  int Damage(int damageValue) override;

  /// One frame: nothing at 0 or at full hit points (the timers stand still); else the cooldown
  /// runs down, then the interval, then one regeneration step.
  void OnUpdate(float deltaTime) override;
  /// One regeneration step: heals `hpRegenPercent` x maximum, truncated toward zero, and
  /// restarts the interval.
  void DoRegenIteration();

  float RemainingCooldown() const { return hpRegenCooldown; }
  float RemainingInterval() const { return hpRegenInterval; }

 private:
  float hpRegenPercent;
  float hpRegenCooldownBalance;
  float hpRegenIntervalBlalance;
  float hpRegenCooldown = 0;
  float hpRegenInterval = 0;
};

}  // namespace Player
