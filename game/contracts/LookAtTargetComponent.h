#pragma once

#include "engine/core/Component.h"

namespace Combat {

/// The rig that turns towards a selected target. Only its aim transform is given here; the
/// turning comes with the targeting code.
class LookAtTargetComponent : public dreeve::Component {
 public:
  /// The transform that aims: the component's own. For the current call only.
  virtual dreeve::Transform* Aim() { return transform(); }
};

}  // namespace Combat
