#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/tiles/IBakableTile.h"

namespace dreeve {
class GameObject;
class TypeRegistry;
}  // namespace dreeve

namespace Tiles {

/// The objects that stand on a tile (resource objects, foundations, chests, dig sites): the baked
/// list of their tile components, through which the tile's visual handler switches them. Its
/// object carries the box-shaped capture zone, switched off except during a bake.
///
/// Interaction is off from this component's first frame until the tile switches it; when the tile
/// has switched it already (its visual handler started first), the tile's switch stands: the
/// tile's state wins in any order of components and objects.
class TileInteractableObjects : public dreeve::Component, public TolvarGames::TileMapSystem::Interfaces::IBakableTile {
 public:
  /// The most colliders one capture considers.
  static constexpr int MAX_CAPTURED_COLLIDERS = 1000;

  dreeve::LayerMask mask;
  /// Objects whose tile components are always listed, without capturing them.
  std::vector<dreeve::Ref<dreeve::GameObject>> manualAdded;
  /// The baked result: every tile component of the tile's objects, once, in capture order.
  std::vector<dreeve::Ref<dreeve::Component>> interactableComponents;
  /// Seconds the objects take to grow in when the player opens the tile.
  float unhideDuration = 1.0f;

  /// `SetInteractionEnabled` of every listed interactable object, in list order.
  void SetInteractionEnabled(bool value);
  /// `OnTileClosed` of every listed object with a closed look.
  void SetEnabledOnTileClosedMechanics(bool value);
  /// `HandleOnTileOpened(enable, animated, unhideDuration)` of every listed object that appears.
  void SetObjectEnabled(bool enable, bool animated);

  /// Tool step: frees the listed objects under `freeObjectsRoot`, captures what stands in the zone,
  /// adds the manual objects and removes duplicates.
  void Bake(dreeve::GameObject* freeObjectsRoot) override;
  /// True for an object carrying `IgnoreTileBaking` or listed in `manualAdded`.
  bool IsObjectIgnored(const dreeve::GameObject* target) const;
  /// The objects of the colliders in the zone whose position lies in the zone's bounds, in query
  /// order. The zone's own object and the objects above it are never among them.
  std::vector<dreeve::GameObject*> GetObjectsInCaptureZone() const;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Start() override;

 private:
  void FreeAllInteractableObjects(dreeve::GameObject* tempRoot);
  void CaptureBelongsToTileObjects();
  void ProcessManualAddedObjecs();
  void RemoveDuplicates();
  void AddBelongsToTile(dreeve::GameObject* target);
  dreeve::BoxCollider* Zone() const;

  bool switchedByTile = false;
};

}  // namespace Tiles
