#pragma once

#include <memory>

#include "game/contracts/IHealthBehaviour.h"

namespace Player {

/// Something that can be damaged: characters, enemy targets, resource objects, dig sites.
class IHaveHealth {
 public:
  virtual ~IHaveHealth() = default;

  /// The owner's hit-point model, shared with whoever keeps it (health bars, hints); null while
  /// the owner has none yet. Keep the returned pointer, never a raw pointer, across frames.
  virtual std::shared_ptr<IHealthBehaviour> HealthBehaviour() const = 0;
};

}  // namespace Player
