#include "game/player/CommonHealthBehaviour.h"

#include <algorithm>

namespace Player {

CommonHealthBehaviour::CommonHealthBehaviour(int maxHp) : maxHp(maxHp) {}

float CommonHealthBehaviour::CurrentPercent() const {
  return static_cast<float>(currentHp) / static_cast<float>(maxHp);
}

void CommonHealthBehaviour::ReinitHp() {
  currentHp = maxHp;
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
