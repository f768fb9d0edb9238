#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tasks/Task.h"
#include "game/contracts/ICharacterMovement.h"

namespace Player {

/// A character's movement over one navigation agent. `Init` runs in `Awake`, so the agent must
/// be set by then (content fields are). Every operation on a missing agent does nothing.
class CharacterMovement : public dreeve::Component, public ICharacterMovement {
 public:
  /// The navigation agent (content field "agent").
  dreeve::Ref<dreeve::NavMeshAgent> agent;
  /// Full speed, units per second.
  float movementSpeed = 10;
  float pushingDuration = 0;
  float pushingPower = 0;
  /// Search radius for navigation-mesh points, world units.
  float samplePositionDistance = 5;
  /// Remaining push time, seconds; shared by every running push.
  float pushingTimer = 0;

  /// True while the agent travels to a point given by `MoveToPoint`, until it arrives within 0.1.
  bool MoveToDestination() const { return moveToDestination_; }
  void SetMoveToDestination(bool value) { moveToDestination_ = value; }

  float ClampMovementSpeed() override;
  bool IsMoving() override;
  float RemainingDistance() override;
  void MoveToPoint(dreeve::Vector3 position) override;
  void MoveTowards(dreeve::Vector3 deltaPosition) override;
  void WarpPosition(dreeve::Vector3 position) override;
  void PushTowards(dreeve::Vector3 direction) override;
  void ResetDestination() override;
  void ResumePath() override;
  void SetMovementEnable(bool enabled) override;
  /// Stops the agent where it stands (keeping its path) when it is enabled and on the mesh.
  void PauseMovement();
  /// Gives the agent the full speed. Runs when the object is created.
  virtual void Init();

 protected:
  void Awake() override { Init(); }
  void Update() override;
  /// The agent when it exists and is enabled, else null. For the current call only.
  dreeve::NavMeshAgent* EnabledAgent() const;

 private:
  dreeve::Task<void> Push(dreeve::Vector3 direction);
  bool moveToDestination_ = false;
};

}  // namespace Player
