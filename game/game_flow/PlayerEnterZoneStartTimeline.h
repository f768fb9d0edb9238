#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"

namespace dreeve {
class Collider;
class TimelinePlayer;
}  // namespace dreeve

namespace GameFlow {

/// A trigger zone that starts a cut-scene when the player walks in: a collider whose own object
/// carries the `PlayerCharacterBrain` (the player's child colliders do not count). Needs a trigger
/// collider on its object and a body on one side (the player's kinematic body). Receives no
/// services although it is marked for injection. Main thread.
class PlayerEnterZoneStartTimeline final : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  /// The cut-scene player to start (content field "targetTimeline").
  dreeve::Ref<dreeve::TimelinePlayer> targetTimeline;
  /// How many times the zone may start it; 0 or less: without limit (content "activationsAmount").
  int activationsAmount = 0;

  /// Starts made so far, for the life of the zone.
  int CurrentActivations() const { return currentActivations; }

 protected:
  /// Counts the entry and starts the cut-scene; a zone without its cut-scene player logs an error.
  void OnTriggerEnter(dreeve::Collider* other) override;

 private:
  int currentActivations = 0;
};

}  // namespace GameFlow
