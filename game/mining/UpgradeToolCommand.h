#pragma once

#include "game/audio/IAudioService.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/game_data/BalanceEnums.h"
#include "game/mining/IBackpackService.h"
#include "game/player/IEquipmentService.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// Which tool to upgrade.
struct UpgradeToolPayload {
  ::TolvarGame::Balance::Halvern::ToolType ToolType = ::TolvarGame::Balance::Halvern::ToolType::Unknown;
};

/// Upgrades an owned tool to its next level when the backpack holds its price, paying the price
/// from the backpack. Without such a tool, without a next level or without the materials nothing
/// changes. No code runs it: it exists as an authored command asset. Plays no sound.
class UpgradeToolCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<UpgradeToolPayload> {
 public:
  void Construct(Audio::IAudioService* audioService, Player::IEquipmentService* equipmentService,
                 IBackpackService* backpackService);
  void Execute(UpgradeToolPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  Audio::IAudioService* audioService = nullptr;
  Player::IEquipmentService* equipmentService = nullptr;
  IBackpackService* backpackService = nullptr;
};

}  // namespace Mining
