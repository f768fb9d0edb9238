/*
 * Flies a slowing stake that hurts the enemies it meets and nails the dead ones to its joints in
 * turn. `currentJointIndex` ties the steps together: it picks the joint, the relay and the event
 * for the next nailing, and at 0 it marks the stake as empty for the wall rule. Construct has to
 * run before the flight, since it leaves only the first relay on. Release undoes the nailing
 * before the base takes the stake away.
 */
#include "game/combat/StakegunProjectile.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/RagdollController.h"
#include "game/contracts/ICharacterState.h"

namespace Combat {

void StakegunProjectile::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<StakegunProjectile>("StakegunProjectile")
      .Base<Projectile>()
      .Field("fixedJoints", &StakegunProjectile::fixedJoints)
      .Field("rigidbody", &StakegunProjectile::rigidbody)
      .Field("CanEmptyMoveThroughTheWalls", &StakegunProjectile::CanEmptyMoveThroughTheWalls)
      .Field("StopAtLimitReached", &StakegunProjectile::StopAtLimitReached)
      .Field("PusherObject", &StakegunProjectile::PusherObject)
      .Field("reductionSpeedValueOverTime", &StakegunProjectile::reductionSpeedValueOverTime)
      .Field("reductionSpeedValueOnContact", &StakegunProjectile::reductionSpeedValueOnContact)
      // A list of event lists: each event lives apart, so that the loader's references into it
      // stay where they point.
      .Reader({"OnJointed"}, [](StakegunProjectile& stake, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        const auto found = json.find("OnJointed");
        // A missing key leaves the list as it was; a present one replaces it whole.
        if (found == json.end()) return;
        auto scope = ctx.Enter("OnJointed");
        if (!found->is_array()) ctx.Fail("expected a list of event lists, got " + dreeve::ReadContext::KindOf(*found));
        stake.OnJointed.clear();
        for (std::size_t i = 0; i < found->size(); ++i) {
          auto entry = std::make_unique<dreeve::AuthoredEvent<>>();
          auto item = ctx.Enter(i);
          ctx.Read((*found)[i], *entry);
          stake.OnJointed.push_back(std::move(entry));
        }
      });
}

// An index outside the list is ignored, so callers may pass a joint's index even when there are
// fewer relays than joints.
void StakegunProjectile::SetRelayActive(int index, bool active) {
  if (index < 0 || static_cast<std::size_t>(index) >= triggerStateBehaviours.size()) return;
  if (TriggerStateBehaviour* relay = triggerStateBehaviours[static_cast<std::size_t>(index)].Get())
    relay->gameObject()->SetActive(active);
}

void StakegunProjectile::Construct(dreeve::Ref<Foundation::IAssetProvider> provider,
                                   dreeve::Ref<Audio::IAudioService> audio) {
  Projectile::Construct(provider, audio);
  // All relays go off first, so the states set in content do not matter.
  for (int i = 0; i < static_cast<int>(triggerStateBehaviours.size()); ++i) SetRelayActive(i, false);
  SetRelayActive(0, true);
}

void StakegunProjectile::Shot() {
  Projectile::Shot();
  if (dreeve::Rigidbody* body = rigidbody.Get()) body->SetInterpolation(dreeve::RigidbodyInterpolation::Interpolate);
  if (dreeve::GameObject* pusher = PusherObject.Get()) pusher->SetActive(true);
}

void StakegunProjectile::Move() {
  dreeve::Transform* own = transform();
  // The stake turns to `direction` once, at its first step, and follows its own forward from then
  // on. A zero direction gives no heading, so the present one stays.
  if (needToCorrectDirection && !directionCorrected) {
    directionCorrected = true;
    if (dreeve::Math::SqrMagnitude(direction) > 0) own->SetForward(direction);
  }
  const dreeve::Vector3 step = own->Forward() * movementSpeed * dreeve::Time::deltaTime();
  if (dreeve::Rigidbody* body = rigidbody.Get()) {
    // With a body the move goes through physics; writing the transform is the fallback for a stake
    // without one.
    body->MovePosition(body->position() + step);
  } else {
    own->SetPosition(own->Position() + step);
  }
  // The loss is per call and not scaled by the time step: from speed 30 with a loss of 1, the
  // stake stands still after 30 calls without contacts. The floor of 0 keeps it from flying
  // backwards.
  movementSpeed = std::max(0.f, movementSpeed - reductionSpeedValueOverTime);
}

void StakegunProjectile::ApplyDamage(IEnemyCharacterBrain* enemyBrain) {
  const int joints = static_cast<int>(fixedJoints.size());
  // Tested before any damage, so a stake with no free joint harms nobody.
  if (enemyBrain == nullptr || currentJointIndex >= joints) return;
  Player::ICharacterState* state = enemyBrain->State();
  if (state == nullptr) return;
  // Read before the damage, so a kill counts only for the hit that caused it. An enemy that was
  // dead already counts as a hit and is still nailed below.
  const bool wasAlive = !state->IsDead();
  state->ApplyDamage(damage);
  if (CombatRecord* record = combatRecord.Get()) {
    record->ProjectileHit(KindName());
    if (wasAlive && state->IsDead()) record->ProjectileKilled(KindName());
  }
  movementSpeed = std::max(0.f, movementSpeed - reductionSpeedValueOnContact);
  if (!state->IsDead()) {
    state->SetStun(stunningDuration);
    return;
  }

  const auto index = static_cast<std::size_t>(currentJointIndex);
  TriggerStateBehaviour* relay = index < triggerStateBehaviours.size() ? triggerStateBehaviours[index].Get() : nullptr;
  // The bone is pulled to this joint's relay, or to the stake's own position when the joint has
  // none.
  const dreeve::Vector3 nailAt = relay != nullptr ? relay->transform()->Position() : transform()->Position();
  if (RagdollController* ragdoll = enemyBrain->Ragdoll())
    ragdoll->FindNearestBoneAndNailOnStakeGun(nailAt, fixedJoints[index].Get());
  // The joint is used up even when the enemy has no ragdoll. With 3 joints the first kill switches
  // relay 0 off and relay 1 on and invokes OnJointed[1]; the third makes the index 3, and no event
  // follows.
  SetRelayActive(currentJointIndex, false);
  ++currentJointIndex;

  if (currentJointIndex < joints) {
    SetRelayActive(currentJointIndex, true);
    const auto next = static_cast<std::size_t>(currentJointIndex);
    if (next < OnJointed.size() && OnJointed[next] != nullptr) OnJointed[next]->Invoke();
  } else if (StopAtLimitReached) {
    // The body has to leave kinematic mode as well, or it would hang in the air where it stopped.
    moving = false;
    if (dreeve::Rigidbody* body = rigidbody.Get()) body->SetIsKinematic(false);
  } else {
    // The last relay goes on again: walls still stop the full stake, which harms nobody now.
    SetRelayActive(currentJointIndex - 1, true);
  }
}

void StakegunProjectile::TryToStopMovement() {
  // An empty stake that may pass walls returns before `stopped_` is set, so a wall met after the
  // first nailing can still stop it.
  if (stopped_ || (CanEmptyMoveThroughTheWalls && currentJointIndex == 0)) return;
  stopped_ = true;
  if (dreeve::GameObject* pusher = PusherObject.Get()) pusher->SetActive(false);
  Projectile::TryToStopMovement();
}

void StakegunProjectile::Release() {
  // The bodies let go first: a nailed bone must not stay fixed to a stake on its way out.
  for (const dreeve::Ref<dreeve::FixedJoint>& entry : fixedJoints)
    if (dreeve::FixedJoint* joint = entry.Get()) joint->SetConnectedBody(nullptr);
  Projectile::Release();
}

}  // namespace Combat
