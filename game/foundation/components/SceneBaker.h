#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Foundation {

/// Tool component that bakes every bakeable object of the active scene.
class SceneBaker : public dreeve::Component {
 public:
  /// Place and size of the bake button in a scene tool's view.
  dreeve::Vector2 buttonPosition{60, 3};
  dreeve::Vector2 buttonScale{80, 25};

  /// Tool command "BakeScene": calls `Bake()` on every `IBakable` of the active objects of the
  /// active scene (inactive ones excluded), in scene order.
  void BakeScene();
};

}  // namespace Foundation
