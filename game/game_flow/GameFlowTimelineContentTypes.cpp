/*
 * Binds the content names of the cut-scene components to their classes, with the fields content
 * may set and the helper methods it may call by name. RegisterGameFlow contains the same three
 * registrations, so an edit to one list belongs in the other too.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/fx/TimelinePlayer.h"
#include "game/game_flow/PlayerEnterZoneStartTimeline.h"
#include "game/game_flow/PreparePlayerToTimeline.h"
#include "game/game_flow/TimelineHelpersHandler.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/PlayerCharacterMovement.h"

DREEVE_CONTENT_TYPES(GameFlowTimeline) {
  using namespace GameFlow;
  // The component's two settings: which timeline it refers to and the activations amount.
  registry.RegisterComponent<PlayerEnterZoneStartTimeline>("PlayerEnterZoneStartTimeline")
      .Field("targetTimeline", &PlayerEnterZoneStartTimeline::targetTimeline)
      .Field("activationsAmount", &PlayerEnterZoneStartTimeline::activationsAmount);
  registry.RegisterComponent<PreparePlayerToTimeline>("PreparePlayerToTimeline");
  // The movement and brain references are plain fields filled from content, while the methods are
  // looked up by the quoted strings. Renaming a method in C++ leaves content working as long as
  // its string stays the same.
  registry.RegisterComponent<TimelineHelpersHandler>("TimelineHelpersHandler")
      .Field("playerMovement", &TimelineHelpersHandler::playerMovement)
      .Field("playerBrain", &TimelineHelpersHandler::playerBrain)
      .Method("WarpPlayerToPosition", &TimelineHelpersHandler::WarpPlayerToPosition)
      .Method("SetPlayerForwardDirection", &TimelineHelpersHandler::SetPlayerForwardDirection)
      .Method("MovePlayerToPointSignal", &TimelineHelpersHandler::MovePlayerToPointSignal)
      .Method("ResetPlayerDestinationOnArrive", &TimelineHelpersHandler::ResetPlayerDestinationOnArrive)
      .Method("ReenablePlayerBrainOnArrive", &TimelineHelpersHandler::ReenablePlayerBrainOnArrive)
      .Method("SetPlayerBrainEnabled", &TimelineHelpersHandler::SetPlayerBrainEnabled)
      .Method("ResetDestination", &TimelineHelpersHandler::ResetDestination);
}
