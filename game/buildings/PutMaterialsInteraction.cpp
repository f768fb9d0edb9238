/*
 * Connects a zone's firings to the paying command. While the component is enabled it holds one
 * subscription to the zone; each firing is counted, checked against the storage, and packed with
 * the standing object, landing point and acceleration into one payload for the runner. The command
 * calls back once the pieces have landed, and that raises the authored event.
 */
#include "game/buildings/PutMaterialsInteraction.h"

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/buildings/PutMaterialsCommand.h"

namespace Buildings {

void PutMaterialsInteraction::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PutMaterialsInteraction>("PutMaterialsInteraction")
      .Field("target", &PutMaterialsInteraction::target)
      .Field("interactionZone", &PutMaterialsInteraction::interactionZone)
      .Field("placeMaterialPoint", &PutMaterialsInteraction::placeMaterialPoint)
      .Field("onMaterialAdded", &PutMaterialsInteraction::onMaterialAdded);
}

void PutMaterialsInteraction::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PutMaterialsInteraction::Construct);
  injection.Field(&PutMaterialsInteraction::statistics);
}

void PutMaterialsInteraction::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  commandRunner = runner;
}

void PutMaterialsInteraction::OnEnable() {
  // The listener captures a bare `this`, so the subscription must not outlast the enabled time;
  // `OnDisable` drops it.
  if (InteractionZone* zone = interactionZone.Get())
    interaction = zone->onInteract.AddListener([this](dreeve::GameObject* other) { OnInteract(other); });
}

void PutMaterialsInteraction::OnDisable() {
  interaction.Reset();
}

void PutMaterialsInteraction::OnInteract(dreeve::GameObject* other) {
  // Counted ahead of the checks, so a firing at a full storage still adds to the statistics.
  if (statistics != nullptr) statistics->RecordFiring();
  MaterialsStorage* storage = target.Get();
  if (storage == nullptr || commandRunner == nullptr || storage->IsFull()) return;
  const dreeve::Transform* landing = placeMaterialPoint.Get() != nullptr ? placeMaterialPoint.Get() : transform();
  const InteractionZone* zone = interactionZone.Get();
  // The callback runs a flight time later, when this component may be gone, so it holds a `Ref`
  // and looks it up again instead of capturing `this`.
  commandRunner->Execute<PutMaterialsCommand>(PutMaterialsData{storage, other, landing->Position(),
                                                               [self = dreeve::Ref<PutMaterialsInteraction>(this)] {
                                                                 if (PutMaterialsInteraction* live = self.Get())
                                                                   live->onMaterialAdded.Invoke();
                                                               },
                                                               zone != nullptr ? zone->CurrentAcceleration() : 1.f});
}

}  // namespace Buildings
