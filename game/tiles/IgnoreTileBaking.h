#pragma once

#include "engine/core/Component.h"

namespace Tiles {

/// Marks an object (itself, not its children) that a tile's bake neither captures nor frees.
class IgnoreTileBaking : public dreeve::Component {};

}  // namespace Tiles
