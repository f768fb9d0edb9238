#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/fsm/implementation/DecisionAsset.h"
#include "game/fsm/interfaces/IDecision.h"

namespace TolvarGames::Velmora::Core::Implementation {
struct GraphCopies;
}

namespace TolvarGames::Velmora::Core::Implementation::Decision {

/// One guard of a transition: a decision asset, optionally negated. Stored inside its state.
class DecisionSlot final : public Interfaces::IDecision {
 public:
  /// Inverts the decision's answer.
  bool isNot = false;
  /// The decision; authored, replaced by the machine's own copy when a machine is built.
  dreeve::Ref<DecisionAsset> decisionAsset;

  /// The decision's `StartDecide` (`isNot` plays no part); nothing without a decision.
  void StartDecide(Components::FsmAgent& agent) override;
  /// The decision's answer exclusive-or `isNot`. Throws `std::runtime_error` "DecisionAsset is
  /// missing" when the decision is empty or gone.
  bool Decide(Components::FsmAgent& agent, float deltaTime) override;

  /// Replaces the decision with a new copy of it owned by `copies`. Throws `FsmGraphError`
  /// (naming `where`) when there is no decision to copy.
  void MakeCopy(GraphCopies& copies, const std::string& where);
};

}  // namespace TolvarGames::Velmora::Core::Implementation::Decision
