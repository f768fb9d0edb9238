/*
 * Turns each report of the pickup sensor into at most one pickup command. The subscription lives
 * from OnEnable to OnDisable; OnOverlapEnter reduces the reported colliders to distinct pieces and
 * passes them to the runner that Initialize supplied. Reports that arrive before then are dropped,
 * not kept for later.
 */
#include "game/mining/GetMaterialsInteraction.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/mining/PickupMaterialsCommand.h"

namespace Mining {

void GetMaterialsInteraction::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<GetMaterialsInteraction>("GetMaterialsInteraction")
      .Field("overlapEvents", &GetMaterialsInteraction::overlapEvents);
}

void GetMaterialsInteraction::Initialize(Player::ICharacterBrain* brain,
                                         TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  characterBrain = dreeve::Ref<Player::ICharacterBrain>(brain);
  commandRunner = runner;
}

void GetMaterialsInteraction::Awake() {
  // Reserved once, so a report of up to this many pieces fills the list without allocating.
  cachedInteractStayMaterials.reserve(Foundation::OverlapEvents::MAX_INTERACTION_COLLIDERS);
}

void GetMaterialsInteraction::OnEnable() {
  if (Foundation::OverlapEvents* sensor = overlapEvents.Get())
    overlapEntered = sensor->onOverlapEnter.AddListener(
        [this](Foundation::OverlapEvents::Colliders colliders) { OnOverlapEnter(colliders); });
}

void GetMaterialsInteraction::OnDisable() {
  overlapEntered.Reset();
}

void GetMaterialsInteraction::OnOverlapEnter(Foundation::OverlapEvents::Colliders colliders) {
  cachedInteractStayMaterials.clear();
  for (const auto& entered : colliders) {
    const dreeve::Collider* collider = entered.Get();
    // The reference reads empty when its collider no longer exists.
    if (collider == nullptr) continue;
    auto* piece = collider->gameObject()->GetComponent<MaterialInteractionObject>();
    if (piece == nullptr) continue;
    const dreeve::Ref<MaterialInteractionObject> ref(piece);
    // Two colliders on one object lead to the same piece, which must enter the command once.
    // Searching the list keeps the reported order.
    if (std::find(cachedInteractStayMaterials.begin(), cachedInteractStayMaterials.end(), ref) ==
        cachedInteractStayMaterials.end())
      cachedInteractStayMaterials.push_back(ref);
  }
  if (cachedInteractStayMaterials.empty() || commandRunner == nullptr) return;
  Player::ICharacterBrain* brain = characterBrain.Get();
  // A missing brain does not stop the pickup; the payload then carries a null scene object.
  commandRunner->Execute<PickupMaterialsCommand>(
      PickupMaterialsPayload{brain != nullptr ? brain->SceneObject() : nullptr, cachedInteractStayMaterials, false});
}

}  // namespace Mining
