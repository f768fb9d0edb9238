#pragma once

#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/foundation/components/TriggerEvents.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// Turns a collider that stands still inside its triggers into a stream of firings: the first once
/// it has stood `interactionCooldown` seconds, then every `interactionFrequency` seconds divided by
/// an acceleration that grows the longer it stands (1 up to 1 + `maxInteractionAcceleration`). Any
/// movement, entry or exit starts the wait again. It counts physics steps: it is driven by the stay
/// events of its trigger forwarders, one per step per collider inside.
///
/// One standing timer and one remembered position serve every collider, so two colliders standing
/// in one zone at different places count as movement at every step and the zone never fires: the
/// level's layers must let only the player's capsule reach a zone's triggers. Listens while enabled.
class InteractionZone : public dreeve::Component {
 public:
  /// Where `Bake` looks for forwarders; the zone's own transform when unset.
  dreeve::Ref<dreeve::Transform> triggersRoot;
  std::vector<dreeve::Ref<Foundation::TriggerEvents>> triggers;
  /// Whether the zone fires more than once per visit.
  bool repeatable = true;
  /// Standing seconds before the first firing.
  float interactionCooldown = 0.5f;
  /// Seconds between firings at acceleration 1.
  float interactionFrequency = 0.1f;
  /// Acceleration gained per acceleration step.
  float interactionAcceleration = 0.25f;
  /// Cap of the gained acceleration (0 or more).
  float maxInteractionAcceleration = 1;
  /// Seconds of one acceleration step (above 0).
  float accelerationFrequency = 1;
  /// Raised at each firing with the object of the collider standing still.
  dreeve::AuthoredEvent<dreeve::GameObject*> onInteract;
  /// Raised when a collider leaves, with its object (also when the zone never fired).
  dreeve::AuthoredEvent<dreeve::GameObject*> OnInteractEnd;

  /// 1 + the acceleration gained by the standing time: at least 1, at most
  /// 1 + `maxInteractionAcceleration`.
  float CurrentAcceleration() const;
  /// Authoring: `triggers` = every active forwarder at or below `triggersRoot` (or the zone).
  void Bake();
  /// Both timers to 0.
  void ResetTimers();
  /// Adds one physics step of standing time; whether it has reached `interactionCooldown`.
  bool CheckStartInteractionCooldown();

  float StandingTime() const { return startInteractionCooldown; }
  bool HasFiredThisVisit() const { return firstInteraction; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleEnter(dreeve::Collider* other);
  void HandleStay(dreeve::Collider* other);
  void HandleExit(dreeve::Collider* other);
  bool CountDownToFiring();
  void Fire(dreeve::GameObject* other);

  dreeve::Vector3 lastFramePosition{0.f};
  float startInteractionCooldown = 0;
  float processInteractionCooldown = 0;
  bool firstInteraction = false;
  std::vector<dreeve::Subscription> subscriptions;
};

}  // namespace Buildings
