#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/tiles/TileStateApi.h"

namespace dreeve {
class TypeRegistry;
}

namespace Tiles {

/// The tiles that must all be open before this tile unlocks. When the last of them opens, raises
/// `OnTileUnlocked` with the `forced` value of that opening.
class TileHardLock : public dreeve::Component {
 public:
  std::vector<dreeve::Ref<TileStateApi>> tiles;
  /// Raised (only with subscribers) when an opening leaves no listed tile closed.
  dreeve::Event<bool> OnTileUnlocked;

  /// True while some listed tile is alive and not open (gone or unset entries are skipped).
  bool IsLocked() const;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTileOpened(bool forced);
  std::vector<dreeve::Subscription> subscriptions;
};

}  // namespace Tiles
