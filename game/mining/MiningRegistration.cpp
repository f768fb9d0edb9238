#include "game/mining/MiningRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/mining/GetMaterialsInteraction.h"
#include "game/mining/PlayerInteractionComponent.h"
#include "game/mining/PlayerToolDamageComponent.h"
#include "game/player/PlayerRegistration.h"

namespace Mining {

void RegisterMining(dreeve::Registries& registries) {
  if (!registries.Begin("Mining")) return;
  Player::RegisterPlayer(registries);

  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<Mining::PlayerInteractionComponent>("PlayerInteractionComponent");
  registry.RegisterComponent<Mining::PlayerToolDamageComponent>("PlayerToolDamageComponent");
  registry.RegisterComponent<Mining::GetMaterialsInteraction>("GetMaterialsInteraction");
}

}  // namespace Mining
