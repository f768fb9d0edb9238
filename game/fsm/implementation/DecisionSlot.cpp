/*
 * Stands between a transition and one decision, passing calls on and applying the negation.
 * `MakeCopy` runs while a machine is built, before the slot is asked anything there.
 */
#include "game/fsm/implementation/DecisionSlot.h"

#include <stdexcept>
#include <string>

#include "game/fsm/implementation/FsmGraphError.h"
#include "game/fsm/implementation/GraphCopies.h"

namespace TolvarGames::Velmora::Core::Implementation::Decision {

void DecisionSlot::StartDecide(Components::FsmAgent& agent) {
  if (DecisionAsset* decision = decisionAsset.Get()) decision->StartDecide(agent);
}

bool DecisionSlot::Decide(Components::FsmAgent& agent, float deltaTime) {
  DecisionAsset* decision = decisionAsset.Get();
  if (decision == nullptr) throw std::runtime_error("DecisionAsset is missing");
  // On booleans `!=` is exclusive or: true with `isNot` set gives false, and false gives true.
  return decision->Decide(agent, deltaTime) != isNot;
}

void DecisionSlot::MakeCopy(GraphCopies& copies, const std::string& where) {
  DecisionAsset* decision = decisionAsset.Get();
  if (decision == nullptr) throw FsmGraphError("[Fsm] " + where + " has no decision asset");
  std::unique_ptr<DecisionAsset> copy = decision->MakeClone();
  // The handle is set before the move, which would leave `copy` null.
  decisionAsset = copy.get();
  copies.decisions.push_back(std::move(copy));
}

}  // namespace TolvarGames::Velmora::Core::Implementation::Decision
