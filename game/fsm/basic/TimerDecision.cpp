/*
 * Tests the count before adding to it: with `seconds` 1 and ticks of 0.5, the third call passes.
 */
#include "game/fsm/basic/TimerDecision.h"

namespace TolvarGames::Velmora::Core::Basic::Decisions {

bool TimerDecision::Decide(Components::FsmAgent& /*agent*/, float deltaTime) {
  if (seconds <= timer) return true;
  timer += deltaTime;
  return false;
}

}  // namespace TolvarGames::Velmora::Core::Basic::Decisions
