#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/contracts/IPlayerToolDamageComponent.h"
#include "game/contracts/PlayerChangeAttackData.h"
#include "game/game_data/ToolObject.h"

namespace Mining {

/// The hit window of the player's mining tool. Only the members the player's brain calls are
/// here: it records the window and the tool; its behaviour (the hit collider, the window's end,
/// the damage) comes with the mining/combat code.
class PlayerToolDamageComponent : public dreeve::Component, public IPlayerToolDamageComponent {
 public:
  /// Opens (true) or closes (false) the hit window.
  void SetToolActive(bool active) override { toolActivated = active; }
  /// Keeps `data.ToolObject` as the tool of the current swing.
  void SetComponentData(PlayerChangeAttackData data) override { miningTool = std::move(data.ToolObject); }

  /// The hit window is open.
  bool ToolActivated() const { return toolActivated; }
  /// The tool of the current swing; null until the first swing.
  const std::shared_ptr<TolvarGame::Balance::Halvern::ToolObject>& MiningTool() const { return miningTool; }

 private:
  std::shared_ptr<TolvarGame::Balance::Halvern::ToolObject> miningTool;
  bool toolActivated = false;
};

}  // namespace Mining
