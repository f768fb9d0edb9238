#pragma once

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace dreeve {
class TypeRegistry;
}

namespace Foundation {

/// Forwards the trigger callbacks of its object's collider to three events. The collider passed
/// is valid for the call only. Users add their listeners when enabled and drop them when disabled.
class TriggerEvents : public dreeve::Component {
 public:
  dreeve::AuthoredEvent<dreeve::Collider*> onTriggerEnter;
  /// Raised each physics step the physics engine reports the collider inside.
  dreeve::AuthoredEvent<dreeve::Collider*> onTriggerStay;
  dreeve::AuthoredEvent<dreeve::Collider*> onTriggerExit;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnTriggerEnter(dreeve::Collider* other) override { onTriggerEnter.Invoke(other); }
  void OnTriggerStay(dreeve::Collider* other) override { onTriggerStay.Invoke(other); }
  void OnTriggerExit(dreeve::Collider* other) override { onTriggerExit.Invoke(other); }
};

}  // namespace Foundation
