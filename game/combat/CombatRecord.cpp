/*
 * Keeps a tally of the fight: weak handles to the enemies that have started and shot counts per
 * projectile kind. Totals are worked out on request by walking these collections, so an enemy's
 * death needs no report here.
 */
#include "game/combat/CombatRecord.h"

#include <algorithm>

#include "game/contracts/ICharacterState.h"

namespace Combat {
namespace {

// An enemy without a state counts as dead.
bool IsDead(IEnemyCharacterBrain& enemy) {
  Player::ICharacterState* state = enemy.State();
  return state == nullptr || state->IsDead();
}

}  // namespace

void CombatRecord::EnemyStarted(IEnemyCharacterBrain& enemy) {
  // Handles of destroyed enemies are cleared first; the search below then keeps an enemy that
  // starts twice from being listed twice.
  std::erase_if(enemies_, [](const dreeve::Ref<IEnemyCharacterBrain>& known) { return !known; });
  const dreeve::Ref<IEnemyCharacterBrain> handle(&enemy);
  if (std::find(enemies_.begin(), enemies_.end(), handle) == enemies_.end()) enemies_.push_back(handle);
}

int CombatRecord::Shots() const {
  int shots = 0;
  for (const auto& [kind, tally] : perKind_) shots += tally.shots;
  return shots;
}

int CombatRecord::EnemiesAlive() const {
  int alive = 0;
  for (const auto& enemy : enemies_)
    if (IEnemyCharacterBrain* brain = enemy.Get(); brain != nullptr && !IsDead(*brain)) ++alive;
  return alive;
}

// Destroyed enemies are in neither count, so this total can fall.
int CombatRecord::EnemiesDead() const {
  int dead = 0;
  for (const auto& enemy : enemies_)
    if (IEnemyCharacterBrain* brain = enemy.Get(); brain != nullptr && IsDead(*brain)) ++dead;
  return dead;
}

CombatRecord::ProjectileTally& CombatRecord::Tally(std::string_view kind) {
  auto it = perKind_.find(kind);
  if (it == perKind_.end()) it = perKind_.emplace(std::string(kind), ProjectileTally{}).first;
  return it->second;
}

}  // namespace Combat
