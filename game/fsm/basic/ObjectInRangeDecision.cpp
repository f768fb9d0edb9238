/*
 * The query can fill one entry of found_, and a count above 0 makes the decision true; which
 * collider was hit is not examined.
 */
#include "game/fsm/basic/ObjectInRangeDecision.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/fsm/components/FsmAgent.h"

namespace TolvarGames::Velmora::Core::Basic::Decisions {

bool ObjectInRangeDecision::Decide(Components::FsmAgent& agent, float /*deltaTime*/) {
  return dreeve::Physics::OverlapSphereNonAlloc(agent.transform()->Position(), radius, found_, mask.value) > 0;
}

}  // namespace TolvarGames::Velmora::Core::Basic::Decisions
