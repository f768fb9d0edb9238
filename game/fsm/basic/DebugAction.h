#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/fsm/implementation/FsmAction.h"

namespace TolvarGames::Velmora::Core::Basic::Actions {

/// Writes "[DebugAction] Object: <agent>. Execute. Message: <message>" to the log (info, with
/// the agent's object as context) each time it runs.
class DebugAction final : public Implementation::ActionsState::FsmAction {
 public:
  std::string message;
  /// Radius and colour of the editor's marker around the agent.
  float debugSphereRadius = 1;
  dreeve::Color debugSphereColor{1, 0, 1, 1};

  void Execute(Components::FsmAgent& agent, float deltaTime) override;
  void DrawGizmos(Components::FsmAgent&) override {}
};

}  // namespace TolvarGames::Velmora::Core::Basic::Actions
