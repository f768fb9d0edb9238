/*
 * Collects the components of the objects standing on a tile into one list at bake time, and at
 * play time passes the tile's switches to them. Each switch method casts every entry to the
 * interface it needs and skips those without it, so one list serves interaction, closed looks and
 * appearing. Bake rebuilds the list in a fixed order: free, capture, add the manual objects,
 * remove duplicates.
 */
#include "game/tiles/TileInteractableObjects.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/Physics.h"
#include "game/contracts/IActivatedOnTileOpened.h"
#include "game/contracts/IBelongsToTile.h"
#include "game/contracts/ITileClosedVisuals.h"
#include "game/mining/IInteractableObject.h"
#include "game/tiles/IgnoreTileBaking.h"

namespace Tiles {

void TileInteractableObjects::Start() {
  if (!switchedByTile) SetInteractionEnabled(false);
}

void TileInteractableObjects::SetInteractionEnabled(bool value) {
  // Set even when the list is empty, so that a Start running later does not undo the tile's
  // choice.
  switchedByTile = true;
  for (const auto& entry : interactableComponents)
    if (auto* object = dynamic_cast<Mining::IInteractableObject*>(entry.Get())) object->SetInteractionEnabled(value);
}

void TileInteractableObjects::SetEnabledOnTileClosedMechanics(bool value) {
  for (const auto& entry : interactableComponents)
    if (auto* object = dynamic_cast<ITileClosedVisuals*>(entry.Get())) object->OnTileClosed(value);
}

void TileInteractableObjects::SetObjectEnabled(bool enable, bool animated) {
  for (const auto& entry : interactableComponents)
    if (auto* object = dynamic_cast<IActivatedOnTileOpened*>(entry.Get()))
      object->HandleOnTileOpened(enable, animated, unhideDuration);
}

// Freeing comes first because it also empties the list that the next two steps append to.
// Duplicates go last, since both of those steps can add the same component.
void TileInteractableObjects::Bake(dreeve::GameObject* freeObjectsRoot) {
  FreeAllInteractableObjects(freeObjectsRoot);
  CaptureBelongsToTileObjects();
  ProcessManualAddedObjecs();
  RemoveDuplicates();
}

// Shared by freeing and capturing, so manual and marked objects keep their parent through both. A
// null target counts as ignored, which spares the callers a check.
bool TileInteractableObjects::IsObjectIgnored(const dreeve::GameObject* target) const {
  if (target == nullptr) return true;
  if (target->GetComponent<IgnoreTileBaking>() != nullptr) return true;
  return std::any_of(manualAdded.begin(), manualAdded.end(),
                     [target](const dreeve::Ref<dreeve::GameObject>& m) { return m.Get() == target; });
}

dreeve::BoxCollider* TileInteractableObjects::Zone() const {
  return GetComponent<dreeve::BoxCollider>();
}

void TileInteractableObjects::FreeAllInteractableObjects(dreeve::GameObject* tempRoot) {
  for (const auto& entry : interactableComponents) {
    dreeve::Component* component = entry.Get();
    if (component == nullptr || IsObjectIgnored(component->gameObject())) continue;
    component->transform()->SetParent(tempRoot != nullptr ? tempRoot->transform() : nullptr, true);
  }
  interactableComponents.clear();
}

std::vector<dreeve::GameObject*> TileInteractableObjects::GetObjectsInCaptureZone() const {
  std::vector<dreeve::GameObject*> found;
  dreeve::BoxCollider* zone = Zone();
  if (zone == nullptr) return found;
  const dreeve::Transform* zoneTransform = zone->transform();
  // The zone's world bounds: its eight corners through the object's full transform.
  const dreeve::Vector3 half = zone->size() * 0.5f;
  // Start values that the first corner is sure to replace; lowest is used because min for a float
  // is the smallest positive value, not the most negative.
  dreeve::Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  // Bits 0, 1 and 2 of the index choose the sign on x, y and z. Example: with half sizes (2, 1,
  // 3), corner 5 is binary 101 and gives (2, -1, 3) from the centre.
  for (int corner = 0; corner < 8; ++corner) {
    const dreeve::Vector3 local =
        zone->center() +
        dreeve::Vector3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z);
    const dreeve::Vector3 world = zoneTransform->TransformPoint(local);
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  // The query reads the physics scene, so transforms changed by the freeing step must reach it
  // first.
  dreeve::Physics::SyncTransforms();
  // On the heap because an array of this size would weigh on the stack. Its length caps the query.
  auto hits = std::make_unique<std::array<dreeve::Ref<dreeve::Collider>, MAX_CAPTURED_COLLIDERS>>();
  const int count = dreeve::Physics::OverlapBoxNonAlloc(zoneTransform->Position() + zone->center(), half, *hits,
                                                        zoneTransform->Rotation(), mask.value);
  for (int i = 0; i < count; ++i) {
    dreeve::Collider* hit = (*hits)[static_cast<std::size_t>(i)].Get();
    if (hit == nullptr) continue;
    dreeve::GameObject* object = hit->gameObject();
    // The zone never captures its own tile (nor anything holding it).
    if (object == gameObject() || transform()->IsChildOf(object->transform())) continue;
    // Judges the object's position, not its collider, so something that merely reaches into the
    // zone is left out. A position exactly on the bounds is in. An object with several colliders
    // can be found more than once.
    const dreeve::Vector3 at = object->transform()->Position();
    if (glm::all(glm::greaterThanEqual(at, low)) && glm::all(glm::lessThanEqual(at, high))) found.push_back(object);
  }
  return found;
}

// Takes parts on the object and its active children. The interface is not itself a component type,
// so the cast gets the component that the list stores.
void TileInteractableObjects::AddBelongsToTile(dreeve::GameObject* target) {
  for (IBelongsToTile* part : target->GetComponentsInChildren<IBelongsToTile>(false))
    if (auto* component = dynamic_cast<dreeve::Component*>(part)) interactableComponents.emplace_back(component);
}

void TileInteractableObjects::CaptureBelongsToTileObjects() {
  dreeve::BoxCollider* zone = Zone();
  // The zone is on only around the query and is switched off again below, so leaving this method
  // early would leave it on.
  if (zone != nullptr) zone->SetEnabled(true);
  // The result is a finished copy, so changing parents inside the loop does not disturb the walk.
  for (dreeve::GameObject* object : GetObjectsInCaptureZone()) {
    if (IsObjectIgnored(object)) continue;
    AddBelongsToTile(object);
    object->transform()->SetParent(transform(), true);
  }
  if (zone != nullptr) zone->SetEnabled(false);
}

// Lists the parts of these objects but leaves the objects under their own parents.
void TileInteractableObjects::ProcessManualAddedObjecs() {
  for (const auto& entry : manualAdded)
    if (dreeve::GameObject* object = entry.Get()) AddBelongsToTile(object);
}

// Keeps the first of equal entries and thereby the capture order: A, B, A becomes A, B.
void TileInteractableObjects::RemoveDuplicates() {
  std::vector<dreeve::Ref<dreeve::Component>> unique;
  for (const auto& entry : interactableComponents) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&entry](const dreeve::Ref<dreeve::Component>& u) { return u.Get() == entry.Get(); });
    if (!seen) unique.push_back(entry);
  }
  interactableComponents = std::move(unique);
}

void TileInteractableObjects::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  // Registered here because the marker class has no registration function of its own.
  registry.RegisterComponent<IgnoreTileBaking>("IgnoreTileBaking");
  registry.RegisterComponent<TileInteractableObjects>("TileInteractableObjects")
      .Field("mask", &TileInteractableObjects::mask)
      .Field("manualAdded", &TileInteractableObjects::manualAdded)
      .Field("interactableComponents", &TileInteractableObjects::interactableComponents)
      .Field("unhideDuration", &TileInteractableObjects::unhideDuration)
      .Method("SetInteractionEnabled", &TileInteractableObjects::SetInteractionEnabled);
}

}  // namespace Tiles
