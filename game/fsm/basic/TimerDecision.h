#pragma once

#include "game/fsm/implementation/DecisionAsset.h"

namespace TolvarGames::Velmora::Core::Basic::Decisions {

/// True once `seconds` have been counted since its state was entered. The tick on which the
/// count reaches `seconds` still answers false; a timer that is not asked does not count.
class TimerDecision final : public Implementation::Decision::CopyableDecision<TimerDecision> {
 public:
  /// At least 0.
  float seconds = 1;
  /// Seconds counted since the state was entered.
  float timer = 0;

  void StartDecide(Components::FsmAgent&) override { timer = 0; }
  bool Decide(Components::FsmAgent& agent, float deltaTime) override;
};

}  // namespace TolvarGames::Velmora::Core::Basic::Decisions
