#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/Camera.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Keeps world-space UI (bars, hints, labels) facing the camera: after every update of the frame
/// its object takes the camera's world rotation. The camera is `targetCamera`, or the main camera
/// while that is unset or gone; with no camera at all the rotation is left alone.
class RotateToCameraBillboarded : public dreeve::Component {
 public:
  dreeve::Ref<dreeve::Camera> targetCamera;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void LateUpdate() override;

 private:
  /// The main camera found last; looked up again once it is gone or off, so that a frame of
  /// many billboards does not search the cameras for each.
  dreeve::Ref<dreeve::Camera> mainCamera;
};

}  // namespace GameUI
