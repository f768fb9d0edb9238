#include "game/player/CommonHealthBehaviour.h"

#include <algorithm>

namespace Player {

CommonHealthBehaviour::CommonHealthBehaviour(int maxHp) : maxHp(maxHp) {}

float CommonHealthBehaviour::CurrentPercent() const {
  // Without a maximum there is nothing to hold a share of: 0/0 would be NaN, which compares as
  // neither dead nor alive and would leave a character of no hit points standing and selectable.
  if (maxHp <= 0) return 0.0f;
  return static_cast<float>(currentHp) / static_cast<float>(maxHp);
}

void CommonHealthBehaviour::ReinitHp() {
  currentHp = std::max(0, maxHp);  // a negative maximum counts as 0, as in every change
  onHealthReseted.Raise();
}

int CommonHealthBehaviour::Heal(int healValue) {
  return ChangeHp(healValue);
}

int CommonHealthBehaviour::Damage(int damageValue) {
  return -ChangeHp(-static_cast<std::int64_t>(damageValue));
}

int CommonHealthBehaviour::ChangeHp(std::int64_t delta) {
  const int old = currentHp;
  // A negative maximum (authoring slip) clamps to 0 rather than inverting the range.
  const std::int64_t upper = std::max(0, maxHp);
  const int next = static_cast<int>(std::clamp<std::int64_t>(old + delta, 0, upper));
  if (next == old) return 0;
  currentHp = next;
  onHealthChanged.Raise(next - old);
  if (currentHp == 0) onHealthOver.Raise();
  return next - old;
}

}  // namespace Player
