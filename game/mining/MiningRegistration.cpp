/*
 * Introduces the mining classes to the engine in two passes over shared registries: first the
 * content types, which describe what can be authored, then the injection entries, through which
 * services reach the components and commands. The details stay with the classes themselves, each
 * of which supplies its own static registration method; this code fixes only which classes take
 * part and in what order.
 */
#include "game/mining/MiningRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/mining/GetMaterialsInteraction.h"
#include "game/mining/MaterialInteractionObject.h"
#include "game/mining/MaterialInteractionObjectView.h"
#include "game/mining/PickupMaterialsCommand.h"
#include "game/mining/PlayerInteractionComponent.h"
#include "game/mining/PlayerToolDamageComponent.h"
#include "game/mining/ResourceObject.h"
#include "game/mining/ResourceObjectView.h"
#include "game/mining/SpawnDropLootCommand.h"
#include "game/mining/SpawnDropLootOppositePlayerCommand.h"
#include "game/mining/SpawnMaterialCommand.h"
#include "game/mining/SpawnMaterialOppositePlayerCommand.h"
#include "game/mining/SpawnMaterialsInRangeCommand.h"
#include "game/mining/StartPlayerInteractCommand.h"
#include "game/mining/UpgradeToolCommand.h"
#include "game/player/PlayerRegistration.h"

namespace Mining {

void RegisterMining(dreeve::Registries& registries) {
  // When Begin returns false, nothing below runs, and the player's registration is not requested
  // from here either.
  if (!registries.Begin("Mining")) return;
  Player::RegisterPlayer(registries);

  // Authored fields are declared inside each class, as MaterialInteractionObject does for its
  // collider, view and default material. A new field is therefore added there, and this list grows
  // only with a new class.
  dreeve::TypeRegistry& registry = registries.types;
  PlayerInteractionComponent::RegisterContentTypes(registry);
  PlayerToolDamageComponent::RegisterContentTypes(registry);
  GetMaterialsInteraction::RegisterContentTypes(registry);
  ResourceObjectView::RegisterContentTypes(registry);
  ResourceObject::RegisterContentTypes(registry);
  MaterialInteractionObjectView::RegisterContentTypes(registry);
  MaterialInteractionObject::RegisterContentTypes(registry);
  SpawnDropLootCommand::RegisterContentTypes(registry);
  SpawnDropLootOppositePlayerCommand::RegisterContentTypes(registry);
  SpawnMaterialCommand::RegisterContentTypes(registry);
  SpawnMaterialOppositePlayerCommand::RegisterContentTypes(registry);
  // Needed in both passes: the content type brings the authored flight time and ease, the
  // injection below brings the backpack, the factory and the sound.
  PickupMaterialsCommand::RegisterContentTypes(registry);
  UpgradeToolCommand::RegisterContentTypes(registry);

  // The two lists differ on purpose of use. StartPlayerInteractCommand and
  // SpawnMaterialsInRangeCommand appear only here, while the material piece and its view appear
  // only above, since the piece receives its state and handler through Construct. A class that
  // needs both authored fields and services has to be in both lists.
  dreeve::InjectionRegistry& injection = registries.Injection();
  PlayerInteractionComponent::RegisterInjection(injection);
  StartPlayerInteractCommand::RegisterInjection(injection);
  ResourceObject::RegisterInjection(injection);
  SpawnDropLootCommand::RegisterInjection(injection);
  SpawnDropLootOppositePlayerCommand::RegisterInjection(injection);
  SpawnMaterialsInRangeCommand::RegisterInjection(injection);
  SpawnMaterialCommand::RegisterInjection(injection);
  SpawnMaterialOppositePlayerCommand::RegisterInjection(injection);
  PickupMaterialsCommand::RegisterInjection(injection);
  UpgradeToolCommand::RegisterInjection(injection);
}

}  // namespace Mining
