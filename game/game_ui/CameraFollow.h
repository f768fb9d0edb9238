#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/fx/VirtualCamera.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// The camera rig's binding point: points the rig's gameplay virtual camera at a target.
class CameraFollow : public dreeve::Component {
 public:
  /// The rig's gameplay virtual camera; may be null (then nothing follows).
  dreeve::Ref<dreeve::VirtualCamera> gamePlayVirtualCamera;

  /// The virtual camera follows `target` from now on (kept as a handle; null: it stays put).
  void SetTarget(dreeve::Transform* target) {
    if (dreeve::VirtualCamera* camera = gamePlayVirtualCamera.Get()) camera->SetFollow(target);
  }
  /// The current follow target, or null.
  dreeve::Transform* Target() const {
    const dreeve::VirtualCamera* camera = gamePlayVirtualCamera.Get();
    return camera != nullptr ? camera->Follow() : nullptr;
  }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace GameUI
