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
  // Most frames neither the camera nor the character turns: writing the same rotation would still
  // mark the whole UI subtree changed, which is most of what a crowd of billboards costs.
  const dreeve::Quaternion facing = camera->transform()->Rotation();
  dreeve::Transform* own = transform();
  if (own->Rotation() != facing) own->SetRotation(facing);
}

}  // namespace GameUI
