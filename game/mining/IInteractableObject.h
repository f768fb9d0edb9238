#pragma once

#include "game/contracts/IBelongsToTile.h"

namespace Mining {

/// A world object that can be mined or touched, and that its tile switches on and off.
class IInteractableObject : public virtual Tiles::IBelongsToTile {
 public:
  /// Whether the object may be mined or touched now.
  virtual bool CanInteract() = 0;
  /// Switched on by the tile when it opens, off while it is closed.
  virtual void SetInteractionEnabled(bool value) = 0;
};

}  // namespace Mining
