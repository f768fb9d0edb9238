#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"

namespace Player {
class PlayerCharacterBrain;
class PlayerCharacterMovement;
}  // namespace Player

namespace GameFlow {

/// The level's receiver of cut-scene signals that move and steer the player. Its operations are
/// bound to signals in authored content (a signal passes a transform of the cut-scene where one is
/// taken). Keeps no state. An operation whose player piece or target is gone does nothing (with a
/// warning). Main thread.
class TimelineHelpersHandler final : public dreeve::Component {
 public:
  /// The player counts as arrived once its remaining distance is at most this, world units.
  static constexpr float ARRIVAL_DISTANCE = 0.1f;

  /// The player's movement (content field "playerMovement").
  dreeve::Ref<::Player::PlayerCharacterMovement> playerMovement;
  /// The player's brain (content field "playerBrain").
  dreeve::Ref<::Player::PlayerCharacterBrain> playerBrain;

  /// Warps the player's movement to the target's position.
  void WarpPlayerToPosition(const dreeve::Ref<dreeve::Transform>& target);
  /// Turns the player brain's object to face the target's forward direction.
  void SetPlayerForwardDirection(const dreeve::Ref<dreeve::Transform>& target);
  /// Sends the player's movement walking to the target's position.
  void MovePlayerToPointSignal(const dreeve::Ref<dreeve::Transform>& target);
  /// Returns at once; once the player has arrived (see `ARRIVAL_DISTANCE`; tested first in the
  /// next frame), resets its destination.
  void ResetPlayerDestinationOnArrive();
  /// Returns at once; once the player has arrived, switches the brain's activation flag on.
  void ReenablePlayerBrainOnArrive();
  /// Sets the player brain's activation flag (off: the brain neither moves, aims nor mines).
  void SetPlayerBrainEnabled(bool active);
  /// Resets the destination of the player's movement.
  void ResetDestination();

 private:
  enum class ArrivalEffect { ResetDestination, ReenableBrain };
  /// Waits for arrival, then performs `effect`. Bound to this handler: ends without effect once
  /// the handler or the player's movement is gone; nothing else ends the wait.
  dreeve::Task<> OnArrive(ArrivalEffect effect);
};

}  // namespace GameFlow
