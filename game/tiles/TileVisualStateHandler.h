#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/tiles/FogView.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileInteractableObjects.h"
#include "game/tiles/TileStateApi.h"

namespace dreeve {
class GameObject;
class TypeRegistry;
}  // namespace dreeve

namespace Tiles {

/// Shows a tile's state: blocking, interaction zone, storage, hint zone, its objects' switches, the
/// fog cell and the reveal of the objects. The first frame shows the state at once; later changes
/// (an opening, an unlocking) animate unless they were forced.
class TileVisualStateHandler : public dreeve::Component {
 public:
  enum class TileVisualState { Opened = 0, Closed = 1, Locked = 2 };

  dreeve::Ref<TileStateApi> tileState;
  dreeve::Ref<TileHardLock> tileHardLock;
  dreeve::Ref<dreeve::GameObject> navObstacleObject;
  dreeve::Ref<TolvarGames::TileMapSystem::FogView> fogView;
  dreeve::Ref<TileInteractableObjects> interactableObjects;
  dreeve::Ref<dreeve::GameObject> materialStorageObject;
  dreeve::Ref<dreeve::GameObject> showUiHintZoneObject;
  dreeve::Ref<dreeve::GameObject> interactionZoneObject;
  /// Game-time delay before an animated change reveals or hides the objects.
  int showInteractablesDelayMilliseconds = 0;

  /// Opened when the state is open; else Locked while the hard lock holds; else Closed.
  TileVisualState TileState() const;
  void UpdateTileState(bool animated);
  void SetTileOpened(bool animated);
  void SetTileClosed(bool animated);
  void SetTileLocked(bool animated);
  void SetFogActive(bool active, bool animated);
  /// Tool reset: from the nearest tile up the hierarchy, the first state, lock, fog and objects
  /// components on active objects under it.
  void Reset();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parts {
    bool obstacle, zone, storage, hint, interaction, closedLook, fog;
  };
  void Switch(const Parts& parts);
  void HandleTileOpened(bool forced);
  void HandleTileUnlocked(bool forced);
  /// Reveals or hides the objects: after the delay when animated, within the call otherwise.
  dreeve::Task<> SetInteractablesObjectsActive(bool active, bool animated);

  dreeve::Subscription openedSubscription, unlockedSubscription;
};

}  // namespace Tiles
