/*
 * Treats the slots as one "and" condition, asked in list order.
 */
#include "game/fsm/implementation/StateTransition.h"

#include "game/fsm/implementation/StateAsset.h"

namespace TolvarGames::Velmora::Core::Implementation {

void StateTransition::SetTo(StateAsset* state) {
  to = state;
}

void StateTransition::StartTransition(Components::FsmAgent& agent) {
  for (Decision::DecisionSlot& slot : decisions) slot.StartDecide(agent);
}

bool StateTransition::Execute(Components::FsmAgent& agent, float deltaTime) {
  // Order matters for timers: with 1 and 2 seconds in two slots, the second starts counting only
  // once the first passes, so the waits add up.
  for (Decision::DecisionSlot& slot : decisions)
    if (!slot.Decide(agent, deltaTime)) return false;
  return true;
}

void StateTransition::CopyDecisions(GraphCopies& copies, const std::string& where) {
  for (std::size_t i = 0; i < decisions.size(); ++i)
    decisions[i].MakeCopy(copies, where + " decision " + std::to_string(i));
}

}  // namespace TolvarGames::Velmora::Core::Implementation
