#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

namespace Combat {

/// Relays the trigger contacts of the collider on its object to whoever subscribed (projectiles,
/// pushers): enter, stay and exit, with the other collider (for the current call). Subscribers
/// keep the `Subscription` so that their subscription ends with them.
class TriggerStateBehaviour final : public dreeve::Component {
 public:
  dreeve::Event<dreeve::Collider*> TriggerEnterCallback;
  dreeve::Event<dreeve::Collider*> TriggerExitCallback;
  dreeve::Event<dreeve::Collider*> TriggerStayCallback;

 protected:
  void OnTriggerEnter(dreeve::Collider* other) override { TriggerEnterCallback.Raise(other); }
  void OnTriggerStay(dreeve::Collider* other) override { TriggerStayCallback.Raise(other); }
  void OnTriggerExit(dreeve::Collider* other) override { TriggerExitCallback.Raise(other); }
};

}  // namespace Combat
