#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/foundation/commands/ICommandWithPayload.h"
#include "game/game_data/IAssetBalance.h"
#include "game/game_data/ToolObject.h"
#include "game/mining/InteractableComparerByPriority.h"
#include "game/mining/TryToInteractObjectsPayload.h"
#include "game/player/IEquipmentService.h"

namespace dreeve {
class InjectionRegistry;
}

namespace Mining {

/// Chooses what the player mines and with which tool: the candidates sorted by priority (lowest
/// first), the first that can be interacted with and that an owned tool is strong enough for; its
/// tool's asset is handed to the brain's `StartMine`. Nothing happens while the brain cannot start
/// an action (a swing runs) or when no candidate qualifies. A plain command; its services are
/// global. Allocates nothing.
class StartPlayerInteractCommand final
    : public TolvarGames::Command::Interfaces::ICommandWithPayload<TryToInteractObjectsPayload> {
 public:
  void Construct(Player::IEquipmentService* equipmentService, GameData::IAssetBalance* assetBalance);
  void Execute(TryToInteractObjectsPayload payload) override;

  /// The tool chosen by the last run that chose one; empty otherwise.
  TolvarGame::Balance::Halvern::ToolObjectAsset* ToolForMining() const { return toolForMining.Get(); }

  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  /// A candidate and its handle, for the sort: the comparer reads the candidates once each call,
  /// not their handles at every comparison.
  struct Sortable {
    IReqiuredToolInteractableObject* candidate;
    dreeve::Ref<IReqiuredToolInteractableObject> handle;
  };

  InteractableComparerByPriority comparer;
  std::vector<Sortable> sorting;  // reused
  Player::IEquipmentService* equipmentService = nullptr;
  GameData::IAssetBalance* assetBalance = nullptr;
  dreeve::Ref<Player::IPlayerCharacterBrain> character;
  dreeve::Ref<TolvarGame::Balance::Halvern::ToolObjectAsset> toolForMining;
};

}  // namespace Mining
