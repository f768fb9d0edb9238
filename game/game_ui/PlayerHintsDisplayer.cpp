/*
 * Turns each material added to the backpack into a floating "+N" hint. `Construct` owns the
 * subscription and may run repeatedly, `ShowHintMaterialAdded` formats the amount and picks the
 * place, and `ShowHint` and the random offset come from the base class.
 */
#include "game/game_ui/PlayerHintsDisplayer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/di/InjectionRegistry.h"
#include "game/foundation/components/IntExtensions.h"
#include "game/mining/IBackpackService.h"

namespace GameUI {

void PlayerHintsDisplayer::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PlayerHintsDisplayer>("PlayerHintsDisplayer")
      .Base<CharacterHintsDisplayer>()
      .Field("hintMaterialAddedSpawnPosition", &PlayerHintsDisplayer::hintMaterialAddedSpawnPosition)
      .Field("addMaterialOutlineMaterial", &PlayerHintsDisplayer::addMaterialOutlineMaterial)
      .Field("addMaterialFontColor", &PlayerHintsDisplayer::addMaterialFontColor);
}

void PlayerHintsDisplayer::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PlayerHintsDisplayer::Construct);
}

void PlayerHintsDisplayer::Construct(Mining::IBackpackService* backpackService) {
  // Every injection of the level reaches this method; listening once per displayer keeps one
  // hint per added material.
  if (backpackService != nullptr && backpackService == backpack && contentAdded.Active()) return;
  // The old listener ends before the pointer changes, so two backpacks are not heard at once. A
  // null service stops after this, leaving the displayer with no listener.
  contentAdded.Reset();
  backpack = backpackService;
  if (backpackService == nullptr) return;
  contentAdded = backpackService->OnContentAdded().Subscribe(
      [this](const std::string& materialId, int amount) { ShowHintMaterialAdded(materialId, amount); });
}

void PlayerHintsDisplayer::OnDestroy() {
  // The listener captures `this`, so it must not outlive the displayer.
  contentAdded.Reset();
  backpack = nullptr;
}

void PlayerHintsDisplayer::ShowHintMaterialAdded(const std::string& materialId, int amount) {
  (void)materialId;
  // The material id plays no part: every material gets the same font material and colour.
  ShowHint("+" + Foundation::IntExtensions::FormatAmount(amount), addMaterialOutlineMaterial.Get(),
           addMaterialFontColor, GetHintMaterialAddedPosition());
}

dreeve::Vector2 PlayerHintsDisplayer::GetHintMaterialAddedPosition() const {
  // For example, a centre of (0, -50) and an offset of (10, -5) give a start point of (10, -55).
  const dreeve::Vector2 offset = GetRandomPositionInRange();
  return {hintMaterialAddedSpawnPosition.x + offset.x, hintMaterialAddedSpawnPosition.y + offset.y};
}

}  // namespace GameUI
