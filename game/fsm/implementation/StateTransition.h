#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/fsm/implementation/DecisionSlot.h"

namespace TolvarGames::Velmora::Core::Components {
class FsmAgent;
}

namespace TolvarGames::Velmora::Core::Implementation {

class StateAsset;
struct GraphCopies;

/// A transition of a state to another, guarded by an ordered list of decision slots. Stored
/// inside its state asset.
class StateTransition {
 public:
  /// A label for the designer; read by no code.
  std::string name;
  /// The target state: authored, then the machine's own copy of it once a machine is built.
  dreeve::Ref<StateAsset> to;
  std::vector<Decision::DecisionSlot> decisions;

  /// The target state for the current call; null when none (or gone).
  StateAsset* To() const { return to.Get(); }
  void SetTo(StateAsset* state);

  /// `StartDecide` of every slot's decision, in order.
  void StartTransition(Components::FsmAgent& agent);
  /// True when every slot passes (or there is none); the first failing slot ends the evaluation,
  /// so the slots after it are not asked this tick. A slot without a decision throws.
  bool Execute(Components::FsmAgent& agent, float deltaTime);
  /// Gives every slot its own copy of its decision (see `DecisionSlot::MakeCopy`); `where` names
  /// the transition in errors.
  void CopyDecisions(GraphCopies& copies, const std::string& where);
};

}  // namespace TolvarGames::Velmora::Core::Implementation
