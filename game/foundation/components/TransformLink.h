#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Foundation {

/// Copies the world position and rotation of another transform onto its own object every frame.
class TransformLink : public dreeve::Component {
 public:
  /// The transform followed; nothing happens while it is empty or destroyed.
  dreeve::Ref<dreeve::Transform> link;

 protected:
  void Update() override;
};

}  // namespace Foundation
