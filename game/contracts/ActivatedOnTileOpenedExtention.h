#pragma once

namespace dreeve {
class GameObject;
}

namespace Tiles {

class IActivatedOnTileOpened;

/// The show-and-grow routine the objects of a tile share when their tile opens or closes.
class ActivatedOnTileOpenedExtention {
 public:
  ActivatedOnTileOpenedExtention() = delete;

  /// Activates `target` when `opened`, deactivates it otherwise. When `animated`, its local scale
  /// becomes zero and grows to one over `animationDuration` seconds (the tween library's default
  /// ease), also while it is hidden; the growth is bound to the object's life. `activatedOnTileOpened`
  /// is the calling object and is not read. A null target does nothing.
  static void ScaleHandleOnTileOpened(IActivatedOnTileOpened* activatedOnTileOpened, bool opened, bool animated,
                                      dreeve::GameObject* target, float animationDuration);
};

}  // namespace Tiles
