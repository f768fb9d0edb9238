#pragma once

#include <memory>

#include "game/game_data/ToolObject.h"

namespace Mining {

/// What the player's brain hands to the tool hit component when a mining swing starts.
struct PlayerChangeAttackData {
  /// The record of the tool to swing (shared with its balance asset); may be null.
  std::shared_ptr<TolvarGame::Balance::Halvern::ToolObject> ToolObject;
};

}  // namespace Mining
