/*
 * Damage arms the cooldown and OnUpdate spends it, then the interval, then heals; a call does only
 * one of these, so time left over in a frame is not carried on.
 */
#include "game/player/RegenHealthBehaviour.h"

namespace Player {

// The initializers read the parameters, not the countdown members of the same names, which stay 0.
RegenHealthBehaviour::RegenHealthBehaviour(int maxHp, float hpRegenPercent, float hpRegenCooldown,
                                           float hpRegenInterval)
    : CommonHealthBehaviour(maxHp),
      hpRegenPercent(hpRegenPercent),
      hpRegenCooldownBalance(hpRegenCooldown),
      hpRegenIntervalBlalance(hpRegenInterval) {}

int RegenHealthBehaviour::Damage(int damageValue) {
  const int lost = CommonHealthBehaviour::Damage(damageValue);
  // Tested after the base has applied the hit, so a killing hit leaves the cooldown alone.
  if (CurrentHp() > 0 && lost > 0) hpRegenCooldown = hpRegenCooldownBalance;
  return lost;
}

void RegenHealthBehaviour::OnUpdate(float deltaTime) {
  if (CurrentHp() == 0 || CurrentHp() == MaxHp()) return;
  if (hpRegenCooldown > 0) {
    hpRegenCooldown -= deltaTime;
    return;
  }
  if (hpRegenInterval > 0) {
    hpRegenInterval -= deltaTime;
    return;
  }
  DoRegenIteration();
}

void RegenHealthBehaviour::DoRegenIteration() {
  // Computed as a float and truncated: a product below 1 heals nothing but still restarts the interval.
  ChangeHp(static_cast<int>(hpRegenPercent * static_cast<float>(MaxHp())));
  hpRegenInterval = hpRegenIntervalBlalance;
}

}  // namespace Player
