/*
 * Measures how long a collider stands still and turns that time into firings. The trigger
 * forwarders' stay events drive `HandleStay`, which either resets both timers on movement or adds
 * a step to the standing time and asks `CountDownToFiring` whether a firing is due. `Fire` then
 * applies the once-per-visit rule, and `HandleExit` ends the visit. The timers, the last position
 * and the visit flag are single values shared by all the triggers.
 */
#include "game/buildings/InteractionZone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace Buildings {

namespace {
// A move shorter than this (squared, in single precision) is standing still.
constexpr float kStillDistance = 1e-5f;
constexpr float kStillSquared = kStillDistance * kStillDistance;
}  // namespace

void InteractionZone::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<InteractionZone>("InteractionZone")
      .Field("triggersRoot", &InteractionZone::triggersRoot)
      .Field("triggers", &InteractionZone::triggers)
      .Field("repeatable", &InteractionZone::repeatable)
      .Field("interactionCooldown", &InteractionZone::interactionCooldown)
      .Field("interactionFrequency", &InteractionZone::interactionFrequency)
      .Field("interactionAcceleration", &InteractionZone::interactionAcceleration)
      .Field("maxInteractionAcceleration", &InteractionZone::maxInteractionAcceleration)
      .Min(0)
      .Field("onInteract", &InteractionZone::onInteract)
      .Field("OnInteractEnd", &InteractionZone::OnInteractEnd)
      // The acceleration step divides the standing time: it must be a positive length.
      .Reader({"accelerationFrequency"}, [](InteractionZone& zone, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        if (!ctx.ReadOptional(json, "accelerationFrequency", zone.accelerationFrequency)) return;
        // The negated comparison refuses NaN along with 0 and negative numbers; `Min(0)` would let
        // 0 through.
        if (!(zone.accelerationFrequency > 0)) {
          auto scope = ctx.Enter("accelerationFrequency");
          ctx.Fail("number out of range: " + std::to_string(zone.accelerationFrequency) +
                   " is not above the minimum 0 (seconds of one acceleration step)");
        }
      });
}

void InteractionZone::OnEnable() {
  // Starting from an empty list keeps one set of listeners per enable. The triggers are read only
  // here, so a `Bake` while enabled takes effect at the next enable.
  subscriptions.clear();
  for (const auto& ref : triggers) {
    Foundation::TriggerEvents* trigger = ref.Get();
    if (trigger == nullptr) continue;
    subscriptions.push_back(trigger->onTriggerEnter.AddListener([this](dreeve::Collider* c) { HandleEnter(c); }));
    subscriptions.push_back(trigger->onTriggerStay.AddListener([this](dreeve::Collider* c) { HandleStay(c); }));
    subscriptions.push_back(trigger->onTriggerExit.AddListener([this](dreeve::Collider* c) { HandleExit(c); }));
  }
}

void InteractionZone::OnDisable() {
  subscriptions.clear();
}

void InteractionZone::Bake() {
  dreeve::Transform* root = triggersRoot.Get() != nullptr ? triggersRoot.Get() : transform();
  triggers.clear();
  for (Foundation::TriggerEvents* found : root->gameObject()->GetComponentsInChildren<Foundation::TriggerEvents>())
    triggers.emplace_back(found);
}

void InteractionZone::ResetTimers() {
  startInteractionCooldown = 0;
  processInteractionCooldown = 0;
}

bool InteractionZone::CheckStartInteractionCooldown() {
  startInteractionCooldown += dreeve::Time::fixedDeltaTime();
  return interactionCooldown <= startInteractionCooldown;
}

// With the default fields, 2.5 standing seconds give x = 2, a gain of 0.5 and an acceleration of
// 1.5. From x = 4 the gain reaches its cap of 1, and firings come twice as fast.
float InteractionZone::CurrentAcceleration() const {
  const float x = (startInteractionCooldown - interactionCooldown) / accelerationFrequency;
  // The nearest integer, a half going to the even neighbour (the default rounding mode).
  const float n = std::nearbyint(x);
  const float gained = interactionAcceleration * n;
  // Catches a standing time still well short of the cooldown, where the gain is negative, and NaN.
  if (!(gained >= 0)) return 1;
  // The inner `max` keeps the upper bound from falling below the lower one, which `clamp`
  // requires, if code sets a negative cap.
  return 1 + std::clamp(gained, 0.f, std::max(0.f, maxInteractionAcceleration));
}

void InteractionZone::HandleEnter(dreeve::Collider*) {
  ResetTimers();
}

void InteractionZone::HandleStay(dreeve::Collider* other) {
  if (other == nullptr) return;
  const dreeve::Vector3 position = other->transform()->Position();
  const dreeve::Vector3 delta = position - lastFramePosition;
  // Stored before the test, so each stay is compared with the previous one and not with where the
  // standing began.
  lastFramePosition = position;
  if (!(dreeve::Math::Dot(delta, delta) < kStillSquared)) {
    ResetTimers();
    return;
  }
  // The countdown does not run during the cooldown and is still 0 when it ends, so the first
  // firing comes on that very step.
  if (CheckStartInteractionCooldown() && CountDownToFiring()) Fire(other->gameObject());
}

bool InteractionZone::CountDownToFiring() {
  float countdown = processInteractionCooldown;
  bool due = false;
  if (countdown <= 0) {
    // A negative remainder carries over, so the rhythm does not drift.
    countdown += interactionFrequency;
    due = true;
  }
  // With a frequency of 0.1, acceleration 1 and steps of 0.03, the countdown goes 0.07, 0.04,
  // 0.01, -0.02; the next step fires and leaves 0.05 instead of 0.07.
  processInteractionCooldown = countdown - CurrentAcceleration() * dreeve::Time::fixedDeltaTime();
  return due;
}

void InteractionZone::Fire(dreeve::GameObject* other) {
  // Movement resets the timers but not this flag, so a zone that is not repeatable stays silent
  // until an exit clears it.
  if (!repeatable && firstInteraction) return;
  firstInteraction = true;
  onInteract.Invoke(other);
}

void InteractionZone::HandleExit(dreeve::Collider* other) {
  firstInteraction = false;
  ResetTimers();
  OnInteractEnd.Invoke(other != nullptr ? other->gameObject() : nullptr);
}

}  // namespace Buildings
