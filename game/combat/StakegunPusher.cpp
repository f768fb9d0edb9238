/*
 * Turns trigger contacts into shoves. Awake subscribes to the relays and keeps the subscriptions;
 * the handler looks for a living enemy on the touched collider's object, pushes it away from this
 * object and stuns it.
 */
#include "game/combat/StakegunPusher.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/contracts/ICharacterMovement.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IEnemyCharacterBrain.h"

namespace Combat {

void StakegunPusher::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<StakegunPusher>("StakegunPusher")
      .Field("triggerStateBehaviours", &StakegunPusher::triggerStateBehaviours)
      .Field("MaxPushingPower", &StakegunPusher::MaxPushingPower);
}

void StakegunPusher::Awake() {
  relaySubscriptions_.clear();
  // The callbacks hold a handle instead of `this`, so a contact reported after the pusher is gone
  // finds null and does nothing.
  const dreeve::Ref<StakegunPusher> self(this);
  for (const dreeve::Ref<TriggerStateBehaviour>& relay : triggerStateBehaviours)
    if (TriggerStateBehaviour* behaviour = relay.Get())
      relaySubscriptions_.push_back(behaviour->TriggerEnterCallback.Subscribe([self](dreeve::Collider* other) {
        if (StakegunPusher* pusher = self.Get()) pusher->TriggerEnterHandler(other);
      }));
}

void StakegunPusher::TriggerEnterHandler(dreeve::Collider* other) {
  if (other == nullptr) return;
  auto* enemy = other->gameObject()->GetComponent<IEnemyCharacterBrain>();
  Player::ICharacterState* state = enemy != nullptr ? enemy->State() : nullptr;
  if (state == nullptr || state->IsDead() || state->Transform() == nullptr) return;
  const dreeve::Vector3 offset = state->Transform()->Position() - transform()->Position();
  const float distance = dreeve::Math::Magnitude(offset);
  // At almost no distance the division would blow up, so the shove is zero and only the stun
  // remains. Otherwise distance does not weaken it: offset (3, 0, 4) has length 5, which at power
  // 2 gives (1.2, 0, 1.6).
  const dreeve::Vector3 direction = distance > 0.00001f ? offset / distance : dreeve::Vector3(0.f);
  if (Player::ICharacterMovement* movement = state->Movement()) movement->PushTowards(direction * MaxPushingPower);
  state->SetStun(PUSH_STUN_DURATION);
}

}  // namespace Combat
