#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/fsm/implementation/DecisionAsset.h"

namespace TolvarGames::Velmora::Core::Basic::Decisions {

/// True while at least one collider on a layer of `mask` lies within `radius` of the agent.
class ObjectInRangeDecision final : public Implementation::Decision::CopyableDecision<ObjectInRangeDecision> {
 public:
  /// World units, at least 0.
  float radius = 0;
  dreeve::LayerMask mask;

  void StartDecide(Components::FsmAgent&) override {}
  /// One sphere query at the agent's position.
  bool Decide(Components::FsmAgent& agent, float deltaTime) override;

 private:
  // One entry is enough to know that something is there. Each copy has its own, so no buffer is
  // shared between machines.
  std::array<dreeve::Ref<dreeve::Collider>, 1> found_;
};

}  // namespace TolvarGames::Velmora::Core::Basic::Decisions
