/*
 * Passes on each call and keeps no data, so a slot that negates it with `isNot` never passes.
 */
#pragma once

#include "game/fsm/implementation/DecisionAsset.h"

namespace TolvarGames::Velmora::Core::Basic::Decisions {

/// Always true.
class TrueDecision final : public Implementation::Decision::CopyableDecision<TrueDecision> {
 public:
  void StartDecide(Components::FsmAgent&) override {}
  bool Decide(Components::FsmAgent&, float) override { return true; }
};

}  // namespace TolvarGames::Velmora::Core::Basic::Decisions
