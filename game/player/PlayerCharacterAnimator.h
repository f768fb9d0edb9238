#pragma once

#include "engine/core/Object.h"
#include "game/contracts/IWeaponedCharacterBrain.h"
#include "game/player/CharacterAnimator.h"
#include "game/player/PlayerCharacterMovement.h"
#include "game/player/PlayerTargetSelector.h"

namespace Player {

/// The player's animator driver: the base's parameters, then each frame "ForwardMovement" and
/// "LateralMovement" (undamped) from the player's movement and "Aiming" (a target is selected
/// and the weapon in hand can aim); "WeaponId" and "Throwing" on weapon change.
class PlayerCharacterAnimator : public CharacterAnimator {
 public:
  /// Content field "targetSelector".
  dreeve::Ref<PlayerTargetSelector> targetSelector;
  /// The player's brain (content field "brain").
  dreeve::Ref<IWeaponedCharacterBrain> brain;

  /// The base's `movement` when it is the player's, set when the object is created.
  PlayerCharacterMovement* playerMovement() const { return playerMovement_.Get(); }

  void UpdateMovement() override;
  void SetWeaponId(int weaponId);
  void SetThrowingAnimationOnAttack(bool throwing);

 protected:
  void Awake() override;

  static const int ForwardMovementId;
  static const int LateralMovementId;
  static const int AimingId;
  static const int WeaponIdId;
  static const int ThrowingId;

 private:
  bool Aiming();
  dreeve::Ref<PlayerCharacterMovement> playerMovement_;
};

}  // namespace Player
