#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/combat/TriggerStateBehaviour.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// Shoves living enemies that its relays touch away from itself (strength `MaxPushingPower`) and
/// stuns them for `PUSH_STUN_DURATION`; dead ones are left alone. Lives on the stake's pusher
/// object, which the stake switches on during flight.
class StakegunPusher final : public dreeve::Component {
 public:
  static constexpr float PUSH_STUN_DURATION = 0.2f;

  std::vector<dreeve::Ref<TriggerStateBehaviour>> triggerStateBehaviours;
  float MaxPushingPower = 2;

  /// One relay's contact with `other` (for the current call).
  void TriggerEnterHandler(dreeve::Collider* other);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;

 private:
  std::vector<dreeve::Subscription> relaySubscriptions_;
};

}  // namespace Combat
