/*
 * Compares a tool with a requirement by type and power; the overload taking an object reads its
 * two requirements and leaves the decision to the other overload.
 */
#include "game/mining/ToolObjectExtensions.h"

#include "game/mining/IReqiuredToolInteractableObject.h"

namespace Mining {

bool ToolObjectExtensions::IsSuitableFor(const TolvarGame::Balance::Halvern::ToolObject& tool,
                                         const IReqiuredToolInteractableObject& miningObject) {
  return IsSuitableFor(tool, miningObject.RequiredToolType(), miningObject.RequiredToolPower());
}

bool ToolObjectExtensions::IsSuitableFor(const TolvarGame::Balance::Halvern::ToolObject& tool,
                                         TolvarGame::Balance::Halvern::ToolType type, int power) {
  // Power equal to the requirement is enough: 3 meets 3, 2 does not.
  return tool.Type == type && tool.Power >= power;
}

}  // namespace Mining
