#pragma once

#include "engine/content/Asset.h"

namespace TolvarGames::Velmora::Core::Components {
class FsmAgent;
}

namespace TolvarGames::Velmora::Core::Implementation::ActionsState {

/// Base of the action data assets run by `ActionsState`. Actions are never copied: every machine
/// calls the same instances, so an action keeps no per-agent data.
class FsmAction : public dreeve::Asset {
 public:
  virtual void Execute(Components::FsmAgent& agent, float deltaTime) = 0;
  /// Editor drawing; nothing in the program.
  virtual void DrawGizmos(Components::FsmAgent& agent) = 0;
};

}  // namespace TolvarGames::Velmora::Core::Implementation::ActionsState
