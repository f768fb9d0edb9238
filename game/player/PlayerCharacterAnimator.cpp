/*
 * Feeds the player's walking direction, aiming flag and weapon settings into the animator. Awake
 * caches the movement component under its player-specific type, and UpdateMovement reads from it
 * on each call, while the weapon parameters change only when their setters are called. Without an
 * animator, the writes made here are skipped.
 */
#include "game/player/PlayerCharacterAnimator.h"

#include "engine/content/TypeRegistry.h"
#include "game/contracts/WeaponData.h"

namespace Player {

const int PlayerCharacterAnimator::ForwardMovementId = dreeve::Animator::StringToHash("ForwardMovement");
const int PlayerCharacterAnimator::LateralMovementId = dreeve::Animator::StringToHash("LateralMovement");
const int PlayerCharacterAnimator::AimingId = dreeve::Animator::StringToHash("Aiming");
const int PlayerCharacterAnimator::WeaponIdId = dreeve::Animator::StringToHash("WeaponId");
const int PlayerCharacterAnimator::ThrowingId = dreeve::Animator::StringToHash("Throwing");

void PlayerCharacterAnimator::Awake() {
  // A movement of another type, or none, leaves this empty; UpdateMovement then skips the two
  // direction parameters but still writes the aiming flag.
  playerMovement_ = dynamic_cast<PlayerCharacterMovement*>(movement.Get());
}

bool PlayerCharacterAnimator::Aiming() {
  PlayerTargetSelector* s = targetSelector.Get();
  if (s == nullptr || !s->HasTarget()) return false;
  IWeaponedCharacterBrain* b = brain.Get();
  // The brain is asked on each call, so a weapon change reaches the aiming flag without a
  // notification.
  Combat::WeaponData* weapon = b != nullptr ? b->EquippedWeapon() : nullptr;
  return weapon != nullptr && weapon->CanAiming;
}

void PlayerCharacterAnimator::UpdateMovement() {
  CharacterAnimator::UpdateMovement();
  dreeve::Animator* a = animator.Get();
  if (a == nullptr) return;
  if (PlayerCharacterMovement* m = playerMovement_.Get()) {
    a->SetFloat(ForwardMovementId, m->ForwardMovement());
    a->SetFloat(LateralMovementId, m->LateralMovement());
  }
  a->SetBool(AimingId, Aiming());
}

void PlayerCharacterAnimator::SetWeaponId(int weaponId) {
  if (dreeve::Animator* a = animator.Get()) a->SetInteger(WeaponIdId, weaponId);
}

void PlayerCharacterAnimator::SetThrowingAnimationOnAttack(bool throwing) {
  if (dreeve::Animator* a = animator.Get()) a->SetBool(ThrowingId, throwing);
}

}  // namespace Player
