#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/game_data/IAssetBalance.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// A loot list to drop at a point.
struct SpawnDropLootPayload {
  dreeve::Ref<GameData::DropCollectionBalanceAsset> Drop;
  dreeve::Vector3 SpawnPosition{0.f};
  /// Seconds of game time between the piles of one material.
  float SpawnFrequency = 0;
};

/// Shares a loot list out into piles: at least `piecesAmount` in all (one per material at least),
/// each material getting round(pieces × amount / total) of them, computed in single precision and
/// rounded half to even; then every material is dropped around the point through
/// `SpawnMaterialsInRangeCommand`. A list without stacks, whose amounts sum to 0 or less, or whose
/// sum leaves the int range drops nothing (warned); a stack of 0 or fewer units, or of a material
/// the balance lacks, is skipped (warned). A command asset.
class SpawnDropLootCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<SpawnDropLootPayload> {
 public:
  int piecesAmount = 6;
  float spawnMaterialsRange = 2;

  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner,
                 GameData::IAssetBalance* assetBalance);
  void Execute(SpawnDropLootPayload payload) override;

  /// The piles of one stack: round half to even of `pieces` × `amount` / `total` in single
  /// precision, kept between 0 and `amount` (more piles than units would be empty); `total` above 0.
  static int PilesOf(int pieces, int amount, int total);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  GameData::IAssetBalance* assetBalance = nullptr;
  std::vector<int> stacksAmountList;
};

}  // namespace Mining
