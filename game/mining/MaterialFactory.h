#pragma once

#include <vector>

#include "engine/core/Lifetime.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/game_data/IAssetBalance.h"
#include "game/mining/IMaterialsFactory.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/mining/MiningStatistics.h"

namespace Mining {

/// The game's material factory: pieces come from the instance pools under their material's
/// collectable piece template key, live for the balance constants' `MaterialLifetime` (when the
/// template carries a `LifetimeObject`), and go back to their pool after pickup or expiry. An
/// expired piece of a premium material is picked up for the player instead (through
/// `PickupMaterialsCommand`, reaching the player through the characters factory at that moment;
/// without a player it is picked up without a flight). A claimed piece's expiry does nothing.
///
/// One global service; every service it is given belongs to the global scope and outlives it.
/// Its routines are bound to it, and the handlers it gives pieces do nothing once it is gone.
class MaterialFactory final : public IMaterialsFactory {
 public:
  /// `statistics` (may be null) counts the units handed out and those of expired ordinary pieces.
  MaterialFactory(Foundation::IInstancePoolService& instancePoolService, GameData::IAssetBalance& assetBalance,
                  TolvarGames::Command::Interfaces::ICommandRunner& commandRunner,
                  GameFlow::ICharactersFactory& charactersFactory, MiningStatistics* statistics = nullptr);

  const std::vector<dreeve::Ref<MaterialInteractionObject>>& InstancedPremiumObjects() const override {
    return instancedPremiumObjects;
  }
  dreeve::Task<MaterialInteractionObject*> CreateMaterialAsync(
      dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> materialToCreate, int materialAmount) override;
  void ReleaseMaterial(MaterialInteractionObject* materialObject) override;

  /// Pieces handed out and not released that still exist (for the status line and tests).
  int PiecesOut() const;

 private:
  void OnLifetimeEnded(MaterialInteractionObject& piece, unsigned borrow);
  void PickupPremium(MaterialInteractionObject& piece);
  static void Forget(std::vector<dreeve::Ref<MaterialInteractionObject>>& list, const MaterialInteractionObject* piece);

  Foundation::IInstancePoolService& instancePoolService;
  GameData::IAssetBalance& assetBalance;
  TolvarGames::Command::Interfaces::ICommandRunner& commandRunner;
  GameFlow::ICharactersFactory& charactersFactory;
  MiningStatistics* statistics;
  std::vector<dreeve::Ref<MaterialInteractionObject>> instancedPremiumObjects;
  std::vector<dreeve::Ref<MaterialInteractionObject>> borrowed;
  // Last: the routines and handlers bound to it end before the members go.
  dreeve::Lifetime lifetime;
};

}  // namespace Mining
