#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/player/CommonHealthBehaviour.h"

namespace dreeve {
class TypeRegistry;
}

namespace Player {

/// Holds a plain hit-point model for objects set up in content (enemies, enemy targets, the
/// allied shooter). The model is made in `Awake` with maximum `MaxHp` and is not refilled: its
/// users call `ReinitHp()` when they start.
class CommonHealthBehaviourComponent : public dreeve::Component {
 public:
  /// Authored maximum (content field "MaxHp", at least 0).
  int MaxHp = 100;

  /// The model; null before the component's `Awake`. Shared with whoever keeps it.
  const std::shared_ptr<CommonHealthBehaviour>& HealthBehaviour() const { return healthBehaviour; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<CommonHealthBehaviour> healthBehaviour;
};

}  // namespace Player
