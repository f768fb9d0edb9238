#pragma once

#include "engine/core/Math.h"

namespace Player {

/// How brains and commands move a character; implemented over a navigation agent. Main thread.
class ICharacterMovement {
 public:
  virtual ~ICharacterMovement() = default;

  /// Current speed as a share of the full speed (the player's movement reports otherwise while
  /// strafing, see PlayerCharacterMovement).
  virtual float ClampMovementSpeed() = 0;
  virtual bool IsMoving() = 0;
  /// Rest of the current path, world units; 0 without a path.
  virtual float RemainingDistance() = 0;
  /// Walks to the mesh point near `position`; nothing when there is none near.
  virtual void MoveToPoint(dreeve::Vector3 position) = 0;
  /// Steers for this frame along `deltaPosition` (a direction of length 0 to 1).
  virtual void MoveTowards(dreeve::Vector3 deltaPosition) = 0;
  /// Places the character at the mesh point near `position`; nothing when there is none near.
  virtual void WarpPosition(dreeve::Vector3 position) = 0;
  /// Pushes the character along `direction` for the push duration.
  virtual void PushTowards(dreeve::Vector3 direction) = 0;
  virtual void ResetDestination() = 0;
  virtual void ResumePath() = 0;
  virtual void SetMovementEnable(bool enabled) = 0;
};

}  // namespace Player
