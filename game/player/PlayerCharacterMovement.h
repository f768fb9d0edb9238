#pragma once

#include "engine/core/Object.h"
#include "game/player/CharacterMovement.h"
#include "game/player/PlayerTargetSelector.h"

namespace Player {

/// The player's movement: walks freely, turned by the agent, while no enemy is selected, and
/// strafes while one is, splitting the walk into forward and lateral shares relative to the aim
/// for the animator. The shares and the strafing speed decay after all updates of a frame in
/// which nothing drove them.
class PlayerCharacterMovement : public CharacterMovement {
 public:
  /// Tells whether an enemy is selected and gives the aim (content field "TargetSelector").
  dreeve::Ref<PlayerTargetSelector> TargetSelector;
  /// Decay rate of the three values below, per second.
  float Desceleration = 1;
  /// Speed of the last strafing step, units per second (0 to `movementSpeed`).
  float cachedVelocity = 0;

  float ForwardMovement() const { return forwardMovement_; }
  float LateralMovement() const { return lateralMovement_; }

  /// The agent's speed share while it moves; otherwise `cachedVelocity` itself (units per
  /// second: the strafing speed, which the agent's velocity does not show).
  float ClampMovementSpeed() override;
  void MoveTowards(dreeve::Vector3 deltaPosition) override;
  /// The base's, then the agent's own turning switched off.
  void Init() override;

 protected:
  void LateUpdate() override;

 private:
  bool HasTarget() const;
  float forwardMovement_ = 0;
  float lateralMovement_ = 0;
};

}  // namespace Player
