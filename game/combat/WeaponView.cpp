/*
 * Runs a weapon's fire and reload cycle as two coroutines that share the thrower index, the
 * projectile list and the `recharged` flag. A shot checks that a projectile is loaded, waits,
 * releases it and advances the index; passing the last thrower starts a reload, which resets the
 * index and calls the owner back for new projectiles. `recharged` starts false, so a first
 * `Recharge` has to finish before anything fires.
 */
#include "game/combat/WeaponView.h"

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"

namespace Combat {
namespace {

/// The text form of a loaded projectile in the shot's error line: its object's name.
std::string Describe(IProjectile* projectile) {
  const auto* component = dynamic_cast<dreeve::Component*>(projectile);
  return component != nullptr ? component->gameObject()->Name() : std::string();
}

}  // namespace

// Stores an entry for empty throwers too, so that index i here stays the index of thrower i when
// the reload restores the positions.
void WeaponView::Awake() {
  initialPositionsOfThrowers.clear();
  for (const dreeve::Ref<dreeve::Transform>& thrower : projectileThrowers)
    initialPositionsOfThrowers.push_back(thrower ? thrower->LocalPosition() : dreeve::Vector3(0.f));
}

IProjectile* WeaponView::CurrentProjectile() const {
  if (currentProjectileThrowerIndex < 0 ||
      static_cast<std::size_t>(currentProjectileThrowerIndex) >= projectiles.size())
    return nullptr;
  return projectiles[static_cast<std::size_t>(currentProjectileThrowerIndex)].Get();
}

void WeaponView::Shot(dreeve::Vector3 targetPosition, float yHeight) {
  ShotRoutine(targetPosition, yHeight).Forget();
}

void WeaponView::Recharge() {
  RechargeRoutine().Forget();
}

void WeaponView::SetProjectiles(std::vector<dreeve::Ref<IProjectile>> newProjectiles) {
  projectiles = std::move(newProjectiles);
  projectilesArrived_ = true;
}

void WeaponView::NextThrower() {
  ++currentProjectileThrowerIndex;
  // With three throwers, the shot from index 2 moves it to 3 and starts the reload; the index
  // stays 3 until the pause ends, so `CurrentProjectile` finds nothing in a list of three.
  if (currentProjectileThrowerIndex >= static_cast<int>(projectileThrowers.size())) Recharge();
}

dreeve::Task<void> WeaponView::ShotRoutine(dreeve::Vector3 targetPosition, float yHeight) {
  co_await dreeve::BindTo(this);
  IProjectile* loaded = CurrentProjectile();
  if (!recharged || loaded == nullptr) {
    dreeve::Log::Error(std::string(recharged ? "True" : "False") + " " + Describe(loaded), this);
    // A thrower the owner's list left empty is passed over, so that the weapon reloads and tries
    // again; before the list came there is nothing to pass over.
    if (recharged && projectilesArrived_ && currentProjectileThrowerIndex < static_cast<int>(projectileThrowers.size()))
      NextThrower();
    co_return;
  }
  const auto index = static_cast<std::size_t>(currentProjectileThrowerIndex);
  if (index < feedbacks.size())
    if (dreeve::GameObject* feedback = feedbacks[index].Get()) feedback->SetActive(true);

  co_await dreeve::Delay(shotDelay);

  // Looked up again because the slot may have changed during the wait; if it is empty now, the
  // shot ends without advancing the index.
  IProjectile* projectile = CurrentProjectile();
  if (projectile == nullptr) co_return;
  projectile->SetTargetPosition(targetPosition, yHeight);
  projectile->Shot();
  if (dreeve::ParticleSystem* vfx = shotVfx.Get()) vfx->Play();
  projectiles[static_cast<std::size_t>(currentProjectileThrowerIndex)] = nullptr;
  NextThrower();
}

dreeve::Task<void> WeaponView::RechargeRoutine() {
  co_await dreeve::BindTo(this);
  recharged = false;
  projectilesArrived_ = false;
  for (std::size_t i = 0; i < projectileThrowers.size(); ++i) {
    dreeve::Transform* thrower = projectileThrowers[i].Get();
    if (thrower == nullptr) continue;
    if (i < initialPositionsOfThrowers.size()) thrower->SetLocalPosition(initialPositionsOfThrowers[i]);
    // Counting down keeps the remaining child indices valid even if a child leaves the list at
    // once.
    for (int child = thrower->childCount() - 1; child >= 0; --child)
      dreeve::Destroy(thrower->GetChild(child)->gameObject());
  }
  for (const dreeve::Ref<dreeve::GameObject>& feedback : feedbacks)
    if (dreeve::GameObject* object = feedback.Get()) object->SetActive(false);

  co_await dreeve::Delay(rechargeDelay);

  currentProjectileThrowerIndex = 0;
  // The index is back at 0, but `recharged` is still false, so a shot that runs inside this
  // callback is refused.
  if (OnRecharged) OnRecharged();
  recharged = true;
}

}  // namespace Combat
