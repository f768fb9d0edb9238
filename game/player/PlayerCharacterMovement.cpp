/*
 * Moves the player's agent in one of two modes, told apart by its updateRotation flag. LateUpdate
 * sets that flag while no target is selected, and the next MoveTowards reads it: when set, the
 * base does the moving; when cleared, the code here moves the agent and splits the direction into
 * forward and lateral parts. LateUpdate also recomputes those parts for a destination or fades
 * them out.
 */
#include "game/player/PlayerCharacterMovement.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Player {

using dreeve::Vector3;
using dreeve::Math::Dot;

bool PlayerCharacterMovement::HasTarget() const {
  PlayerTargetSelector* s = TargetSelector.Get();
  return s != nullptr && s->HasTarget();
}

void PlayerCharacterMovement::Init() {
  CharacterMovement::Init();
  if (dreeve::NavMeshAgent* a = agent.Get()) a->SetUpdateRotation(false);
}

float PlayerCharacterMovement::ClampMovementSpeed() {
  dreeve::NavMeshAgent* a = agent.Get();
  const float speed = a != nullptr ? dreeve::Math::Magnitude(a->velocity()) : 0.f;
  // Speed 3 with a movementSpeed of 6 gives 0.5; a movementSpeed of zero gives 0 instead of a
  // division by zero.
  if (speed > 0) return movementSpeed > 0 ? speed / movementSpeed : 0.f;
  return cachedVelocity;
}

void PlayerCharacterMovement::MoveTowards(Vector3 deltaPosition) {
  dreeve::NavMeshAgent* a = EnabledAgent();
  if (a == nullptr) return;
  if (a->updateRotation()) {
    forwardMovement_ = 0;
    lateralMovement_ = 0;
    CharacterMovement::MoveTowards(deltaPosition);
    return;
  }
  PlayerTargetSelector* s = TargetSelector.Get();
  const Vector3 forward = s != nullptr ? s->LookAtTargetForward() : transform()->Forward();
  const Vector3 right = s != nullptr ? s->LookAtTargetRight() : transform()->Right();
  cachedVelocity = std::clamp(dreeve::Math::Magnitude(deltaPosition) * movementSpeed, 0.f, movementSpeed);
  // Both parts are signed: a unit direction straight away from the facing gives forward -1 and
  // lateral 0.
  forwardMovement_ = Dot(deltaPosition, forward);
  lateralMovement_ = Dot(deltaPosition, right);
  a->Move(deltaPosition * movementSpeed * dreeve::Time::deltaTime());
}

void PlayerCharacterMovement::LateUpdate() {
  dreeve::NavMeshAgent* a = agent.Get();
  if (a != nullptr) a->SetUpdateRotation(!HasTarget());
  if (MoveToDestination() && a != nullptr) {
    Vector3 dir = a->destination() - transform()->Position();
    const float distance = dreeve::Math::Magnitude(dir);
    dir = distance > 1e-5f ? dir / distance : Vector3(0.f);
    PlayerTargetSelector* s = TargetSelector.Get();
    const Vector3 forward = s != nullptr ? s->LookAtTargetForward() : transform()->Forward();
    const Vector3 right = s != nullptr ? s->LookAtTargetRight() : transform()->Right();
    forwardMovement_ = Dot(dir, forward);
    lateralMovement_ = Dot(dir, right);
    return;
  }
  // The cap stops a long frame from making the factor negative and flipping the signs: with
  // Desceleration 10, a 0.02 s frame keeps 0.8 and a 0.2 s frame keeps 0.
  const float keep = 1.f - std::min(dreeve::Time::deltaTime() * Desceleration, 1.f);
  cachedVelocity *= keep;
  forwardMovement_ *= keep;
  lateralMovement_ *= keep;
}

}  // namespace Player
