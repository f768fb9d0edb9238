#include "game/game_ui/RotateToCameraBillboarded.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace GameUI {

void RotateToCameraBillboarded::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<RotateToCameraBillboarded>("RotateToCameraBillboarded")
      .Field("targetCamera", &RotateToCameraBillboarded::targetCamera);
}

void RotateToCameraBillboarded::LateUpdate() {
  const dreeve::Camera* camera = targetCamera.Get();
  if (camera == nullptr) {
    const dreeve::Camera* cached = mainCamera.Get();
    if (cached == nullptr || !cached->isActiveAndEnabled())
      mainCamera = dreeve::Ref<dreeve::Camera>(dreeve::Camera::main());
    camera = mainCamera.Get();
  }
  if (camera == nullptr) return;
  transform()->SetRotation(camera->transform()->Rotation());
}

}  // namespace GameUI
