/*
 * Turns the player's entry into a trigger into a cut-scene start, up to an optional limit.
 */
#include "game/game_flow/PlayerEnterZoneStartTimeline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerCharacterBrain.h"

namespace GameFlow {

void PlayerEnterZoneStartTimeline::OnTriggerEnter(dreeve::Collider* other) {
  // With a limit of 1 the first entry passes (0 >= 1 is false) and the second stops here (1 >= 1).
  // With 0 the first test is false, so the count is ignored.
  if (activationsAmount >= 1 && currentActivations >= activationsAmount) return;
  if (other == nullptr || other->gameObject()->GetComponent<::Player::PlayerCharacterBrain>() == nullptr) return;
  ++currentActivations;
  if (dreeve::TimelinePlayer* timeline = targetTimeline.Get()) {
    timeline->Play();
  } else {
    dreeve::Log::Error(
        "PlayerEnterZoneStartTimeline \"" + name() + "\": targetTimeline is empty, no cut-scene to start", this);
  }
}

}  // namespace GameFlow
