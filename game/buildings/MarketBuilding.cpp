/*
 * Links the building to its zone while it is enabled and keeps the injected command runner. The
 * zone's object also carries the interaction state: `SetInteractionEnabled` writes its active flag
 * and `CanInteract` reads it back.
 */
#include "game/buildings/MarketBuilding.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/di/InjectionRegistry.h"

namespace Buildings {

void MarketBuilding::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MarketBuilding>("MarketBuilding")
      .Field("interactionZone", &MarketBuilding::interactionZone)
      .Method("CallOpenMarketUI", &MarketBuilding::CallOpenMarketUI);
}

void MarketBuilding::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&MarketBuilding::Construct);
}

void MarketBuilding::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  commandRunner = runner;
}

void MarketBuilding::OnEnable() {
  if (InteractionZone* zone = interactionZone.Get())
    interaction = zone->onInteract.AddListener([this](dreeve::GameObject* other) { OnInteract(other); });
}

// Drops the listener that captures `this`, so the zone no longer calls a disabled building.
void MarketBuilding::OnDisable() {
  interaction.Reset();
}

void MarketBuilding::OnInteract(dreeve::GameObject*) {}

void MarketBuilding::SetAlignment(BuildingAlignment) {}

bool MarketBuilding::CanInteract() {
  const InteractionZone* zone = interactionZone.Get();
  // A building without a zone answers false, and enabling it has no effect.
  return zone != nullptr && zone->gameObject()->activeSelf();
}

void MarketBuilding::SetInteractionEnabled(bool value) {
  if (InteractionZone* zone = interactionZone.Get()) zone->gameObject()->SetActive(value);
}

}  // namespace Buildings
