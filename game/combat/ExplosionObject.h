#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// A scene blast for authored events: `Explode` deals the grenade's area damage (without stun) at
/// its position and shows `viewObject`.
class ExplosionObject final : public dreeve::Component {
 public:
  float explosionRange = 0;
  int explosionDamage = 0;
  dreeve::LayerMask explosionLayer;
  /// Shown after the blast; may be empty.
  dreeve::Ref<dreeve::GameObject> viewObject;

  void Explode();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Combat
