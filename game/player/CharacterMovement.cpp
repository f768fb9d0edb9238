/*
 * Steers one navigation agent either along a path to a point or by a velocity set directly from a
 * direction, with pushes added on top as a displacement per frame. Target points are first snapped
 * to the navigation mesh, and a request with none in range is dropped. CharacterState pauses,
 * resumes and disables the agent through here, and CharacterAnimator reads the speed share.
 */
#include "game/player/CharacterMovement.h"

#include <limits>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/tasks/Scheduler.h"

namespace Player {

using dreeve::NavMeshAgent;
using dreeve::Vector3;

NavMeshAgent* CharacterMovement::EnabledAgent() const {
  NavMeshAgent* a = agent.Get();
  return a != nullptr && a->enabled() ? a : nullptr;
}

void CharacterMovement::Init() {
  if (NavMeshAgent* a = agent.Get()) a->SetSpeed(movementSpeed);
}

// Velocity 5 at movementSpeed 10 gives 0.5. Nothing caps the result, so velocity 12 gives 1.2.
float CharacterMovement::ClampMovementSpeed() {
  NavMeshAgent* a = agent.Get();
  if (a == nullptr || movementSpeed <= 0) return 0;
  return dreeve::Math::Magnitude(a->velocity()) / movementSpeed;
}

bool CharacterMovement::IsMoving() {
  // min() is the smallest positive normal float, so practically any velocity counts as moving.
  return ClampMovementSpeed() > std::numeric_limits<float>::min();
}

float CharacterMovement::RemainingDistance() {
  NavMeshAgent* a = agent.Get();
  return a != nullptr ? a->remainingDistance() : 0.f;
}

void CharacterMovement::MoveToPoint(Vector3 position) {
  NavMeshAgent* a = agent.Get();
  if (a == nullptr || !a->isOnNavMesh()) return;
  dreeve::NavMeshHit hit;
  if (!dreeve::NavMesh::SamplePosition(position, hit, samplePositionDistance, dreeve::NavMesh::AllAreas)) return;
  moveToDestination_ = true;
  a->SetDestination(hit.position);
}

void CharacterMovement::Update() {
  NavMeshAgent* a = agent.Get();
  if (moveToDestination_ && a != nullptr && a->hasPath() && a->remainingDistance() <= 0.1f) moveToDestination_ = false;
}

void CharacterMovement::MoveTowards(Vector3 deltaPosition) {
  NavMeshAgent* a = EnabledAgent();
  if (a == nullptr) return;
  // A released stick gives a zero direction: the character keeps facing where it last walked.
  if (dreeve::Math::SqrMagnitude(deltaPosition) > 0) transform()->SetForward(deltaPosition);
  a->SetVelocity(deltaPosition * movementSpeed);
}

void CharacterMovement::WarpPosition(Vector3 position) {
  NavMeshAgent* a = agent.Get();
  if (a == nullptr) return;
  dreeve::NavMeshHit hit;
  if (dreeve::NavMesh::SamplePosition(position, hit, samplePositionDistance, dreeve::NavMesh::AllAreas))
    a->Warp(hit.position);
}

void CharacterMovement::PushTowards(Vector3 direction) {
  Push(direction).Forget();
}

dreeve::Task<void> CharacterMovement::Push(Vector3 direction) {
  co_await dreeve::BindTo(this);
  pushingTimer = pushingDuration;
  // With pushingDuration 0.5 and frames of 0.2 s the timer goes 0.3, 0.1, -0.1: three moves, the
  // last one not shortened. A push started meanwhile resets the timer for both loops.
  while (pushingTimer > 0) {
    NavMeshAgent* a = EnabledAgent();
    if (a == nullptr) break;
    const float dt = dreeve::Time::deltaTime();
    a->Move(direction * pushingPower * dt);
    pushingTimer -= dt;
    co_await dreeve::EndOfFrame();
  }
}

void CharacterMovement::ResetDestination() {
  if (NavMeshAgent* a = EnabledAgent()) a->ResetPath();
}

void CharacterMovement::ResumePath() {
  NavMeshAgent* a = EnabledAgent();
  if (a != nullptr && a->isOnNavMesh()) a->SetIsStopped(false);
}

void CharacterMovement::PauseMovement() {
  NavMeshAgent* a = EnabledAgent();
  if (a != nullptr && a->isOnNavMesh()) a->SetIsStopped(true);
}

void CharacterMovement::SetMovementEnable(bool enabled) {
  // Uses the raw agent: EnabledAgent() returns null for a disabled one, which could then never be
  // switched back on.
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(enabled);
}

}  // namespace Player
