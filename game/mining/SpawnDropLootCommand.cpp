/*
 * Splits a drop's material list into piles and starts one SpawnMaterialsInRangeCommand for each
 * usable stack. Execute first checks that the amounts add up to something that can be divided,
 * then works out the shares with PilesOf, and only then starts the drops. The shares are built in
 * the member stacksAmountList, but the drop loop works on local copies, because a started command
 * may come back into this one.
 */
#include "game/mining/SpawnDropLootCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/SpawnMaterialsInRangeCommand.h"

namespace Mining {

using TolvarGame::Balance::Halvern::MaterialObjectAsset;

void SpawnDropLootCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<SpawnDropLootCommand>("SpawnDropLootCommand")
      .Field("piecesAmount", &SpawnDropLootCommand::piecesAmount)
      .Min(0)
      .Field("spawnMaterialsRange", &SpawnDropLootCommand::spawnMaterialsRange)
      .Min(0);
}

void SpawnDropLootCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&SpawnDropLootCommand::Construct);
}

void SpawnDropLootCommand::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner,
                                     GameData::IAssetBalance* balance) {
  commandRunner = runner;
  assetBalance = balance;
}

int SpawnDropLootCommand::PilesOf(int pieces, int amount, int total) {
  // Single precision on purpose: the shares were tuned with it, and it decides ties such as 2.5.
  const float share = static_cast<float>(pieces) * static_cast<float>(amount) / static_cast<float>(total);
  // With 6 pieces over amounts 5 and 7, the shares are 30 / 12 = 2.5 and 42 / 12 = 3.5, which
  // round to 2 and 4 piles.
  const float rounded = std::nearbyint(share);  // the default rounding mode: ties to even
  // Written as a negated test so that NaN also ends here as 0.
  if (!(rounded > 0.f)) return 0;
  // Compared as floats before the cast, so a share beyond the int range is not converted. A single
  // stack of 1 unit with 6 pieces gives 6 and is cut to 1.
  return rounded >= static_cast<float>(amount) ? amount : static_cast<int>(rounded);
}

void SpawnDropLootCommand::Execute(SpawnDropLootPayload payload) {
  const GameData::DropCollectionBalanceAsset* drop = payload.Drop.Get();
  const std::vector<GameData::MaterialStack>* stacks = drop != nullptr ? &drop->RecordRef().DropMaterials : nullptr;
  const std::string name = drop != nullptr ? drop->Id() : std::string("(none)");
  if (stacks == nullptr || stacks->empty()) {
    dreeve::Log::Warning("[SpawnDropLoot] The drop '" + name + "' holds no stacks; nothing is dropped");
    return;
  }
  // Summed in 64 bits so that large int amounts can't wrap before the range check below.
  std::int64_t sum = 0;
  for (const auto& stack : *stacks) sum += stack.Amount;
  if (sum <= 0 || sum > std::numeric_limits<int>::max()) {
    // The shares divide by the sum: without a positive sum that fits there is nothing to share.
    dreeve::Log::Warning("[SpawnDropLoot] The amounts of the drop '" + name + "' add up to " + std::to_string(sum) +
                         "; nothing is dropped");
    return;
  }
  const int total = static_cast<int>(sum);
  const int pieces = std::max(piecesAmount, static_cast<int>(stacks->size()));

  // Copied: a run started below may run this command again and refill the list.
  const std::vector<GameData::MaterialStack> list = *stacks;
  stacksAmountList.clear();
  // A stack without units still gets an entry, since piles[i] must belong to list[i].
  for (const auto& stack : list)
    stacksAmountList.push_back(stack.Amount > 0 ? PilesOf(pieces, stack.Amount, total) : 0);
  const std::vector<int> piles = stacksAmountList;

  for (std::size_t i = 0; i < list.size(); ++i) {
    const GameData::MaterialStack& stack = list[i];
    if (stack.Amount <= 0) {
      dreeve::Log::Warning("[SpawnDropLoot] The stack of '" + stack.MaterialId + "' in the drop '" + name + "' has " +
                           std::to_string(stack.Amount) + " units; it is skipped");
      continue;
    }
    const dreeve::Ref<MaterialObjectAsset> material =
        assetBalance != nullptr ? assetBalance->GetObjectAsset<MaterialObjectAsset>(stack.MaterialId) : nullptr;
    if (!material) {
      dreeve::Log::Error("[SpawnDropLoot] The material '" + stack.MaterialId + "' of the drop '" + name +
                         "' is not in the balance; its " + std::to_string(stack.Amount) + " units are not dropped");
      continue;
    }
    // Nothing waits between stacks: SpawnFrequency only spaces the piles within one stack.
    commandRunner->Execute<SpawnMaterialsInRangeCommand>(SpawnMaterialsInRangePayload{
        payload.SpawnPosition, material, spawnMaterialsRange, piles[i], stack.Amount, payload.SpawnFrequency});
  }
}

}  // namespace Mining
