#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/fsm/implementation/FsmAction.h"
#include "game/fsm/implementation/StateAsset.h"

namespace TolvarGames::Velmora::Core::Implementation::ActionsState {

/// A state made of three lists of shared actions: run on entering (with delta time 0), on every
/// tick and on leaving (delta time 0). Empty or unloaded entries are skipped.
class ActionsState final : public CopyableState<ActionsState> {
 public:
  std::vector<dreeve::Ref<FsmAction>> enterActions;
  std::vector<dreeve::Ref<FsmAction>> updateActions;
  std::vector<dreeve::Ref<FsmAction>> exitActions;

  /// `DrawGizmos` of every present update action.
  void DrawGizmos(Components::FsmAgent& agent) override;

 protected:
  void OnEnter(Components::FsmAgent& agent) override;
  void OnUpdate(Components::FsmAgent& agent, float deltaTime) override;
  void OnExit(Components::FsmAgent& agent) override;
};

}  // namespace TolvarGames::Velmora::Core::Implementation::ActionsState
