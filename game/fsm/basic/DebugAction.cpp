/*
 * Builds one info line from the agent's object name and the authored message, passing that object
 * as context; the delta time is unused.
 */
#include "game/fsm/basic/DebugAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/fsm/components/FsmAgent.h"

namespace TolvarGames::Velmora::Core::Basic::Actions {

void DebugAction::Execute(Components::FsmAgent& agent, float /*deltaTime*/) {
  dreeve::Log::Info("[DebugAction] Object: " + agent.gameObject()->Name() + ". Execute. Message: " + message,
                    agent.gameObject());
}

}  // namespace TolvarGames::Velmora::Core::Basic::Actions
