#pragma once

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/tiles/TileHardLock.h"
#include "game/tiles/TileStateApi.h"

namespace dreeve {
class TypeRegistry;
}

namespace Tiles {

/// Raises the tile's authored events (the level binds its clouds to them) for openings and
/// unlockings the player caused; forced ones (a state applied) raise nothing. A tile already open
/// when this component is enabled never raises them.
class TileInfluenceHandler : public dreeve::Component {
 public:
  dreeve::Ref<TileStateApi> tileState;
  dreeve::Ref<TileHardLock> tileHardLock;
  dreeve::AuthoredEvent<> onTileOpened;
  dreeve::AuthoredEvent<> onTileUnlocked;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CallTileUnlocked(bool forced);
  void CallTileOpen(bool forced);

  dreeve::Subscription unlockedSubscription, openedSubscription;
};

}  // namespace Tiles
