/*
 * Trades backpack materials for the next level of an owned tool. Execute looks up the tool, reads
 * its price, checks that the backpack holds it, pays and then upgrades; a check that fails ends
 * the call before anything is taken.
 */
#include "game/mining/UpgradeToolCommand.h"

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_data/PriceBalanceObject.h"

namespace Mining {

void UpgradeToolCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<UpgradeToolCommand>("UpgradeToolCommand");
}

void UpgradeToolCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&UpgradeToolCommand::Construct);
}

void UpgradeToolCommand::Construct(Audio::IAudioService* audio, Player::IEquipmentService* equipment,
                                   IBackpackService* backpack) {
  audioService = audio;
  equipmentService = equipment;
  backpackService = backpack;
}

void UpgradeToolCommand::Execute(UpgradeToolPayload payload) {
  if (equipmentService == nullptr || backpackService == nullptr) return;
  const auto tool = equipmentService->TryGetTool(payload.ToolType);
  if (!tool || !tool->HasNextLevel()) return;
  // A tool without a price asset costs an empty list, so the loop below removes nothing.
  const GameData::PriceBalanceObjectAsset* price = tool->Price.Get();
  // Copied: the removals raise the backpack's events, whose handlers may reach the balance.
  const std::vector<GameData::MaterialStack> materials =
      price != nullptr ? price->RecordRef().PriceMaterials : std::vector<GameData::MaterialStack>{};
  // The whole list is checked before the first removal, because nothing below gives materials
  // back.
  if (!backpackService->IsMaterialsContains(materials)) return;
  for (const auto& stack : materials) backpackService->RemoveMaterials(stack);
  equipmentService->UpgradeTool(payload.ToolType);
}

}  // namespace Mining
