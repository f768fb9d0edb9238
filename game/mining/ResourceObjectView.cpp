/*
 * Switches stage objects by a fraction and then raises the matching authored event, so listeners
 * find the new stage already in place.
 */
#include "game/mining/ResourceObjectView.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Mining {

void ResourceObjectView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterStruct<ResourceObjectViewStage>("ResourceObjectViewStage")
      .Field("materialsPercentUpper", &ResourceObjectViewStage::materialsPercentUpper)
      .Field("materialsPercentLower", &ResourceObjectViewStage::materialsPercentLower)
      .Field("viewObject", &ResourceObjectViewStage::viewObject);
  registry.RegisterComponent<ResourceObjectView>("ResourceObjectView")
      .Field("Stages", &ResourceObjectView::Stages)
      .Field("OnInteract", &ResourceObjectView::OnInteract)
      .Field("OnFakeInteract", &ResourceObjectView::OnFakeInteract)
      .Field("OnRespawn", &ResourceObjectView::OnRespawn)
      .Method("FakeInteract", &ResourceObjectView::FakeInteract);
}

void ResourceObjectView::SetStage(float percent) {
  for (const ResourceObjectViewStage& stage : Stages) {
    dreeve::GameObject* object = stage.viewObject.Get();
    if (object == nullptr) {
      dreeve::Log::Error("Setup issue! There is no viewObject", gameObject());
      continue;
    }
    // Each stage is tested on its own, so overlapping ranges show together and a gap shows
    // nothing. With stages (0.5, 1] and (0, 0.5], a fraction of 0.5 shows only the second and 0
    // shows neither.
    const bool shown = stage.materialsPercentLower < percent && percent <= stage.materialsPercentUpper;
    if (object->activeSelf() != shown) object->SetActive(shown);
  }
}

void ResourceObjectView::Respawn(float percent) {
  // `SetStage` is virtual, so a derived view's own staging runs here and in `Interact` too.
  SetStage(percent);
  OnRespawn.Invoke();
}

void ResourceObjectView::Interact(float percent) {
  SetStage(percent);
  OnInteract.Invoke();
}

// Leaves the stages alone, since a weak hit removes no materials.
void ResourceObjectView::FakeInteract() {
  OnFakeInteract.Invoke();
}

}  // namespace Mining
