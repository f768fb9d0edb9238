#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Buildings {

/// The side of a foundation to which a stage snaps its parts.
enum class BuildingAlignment : int { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

/// One authored snap: for its alignment, `aligningTransform` takes the world pose of
/// `targetTransform`.
struct AlignmentTransform {
  BuildingAlignment alignment = BuildingAlignment::None;
  dreeve::Ref<dreeve::Transform> aligningTransform;
  dreeve::Ref<dreeve::Transform> targetTransform;
};

}  // namespace Buildings
