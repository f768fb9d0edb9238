/*
 * Keeps a dig site's partly-dug object in step with the hit points left, making it asynchronously
 * from a template and destroying it again. SetStage decides between the two, and both run as
 * detached routines bound to this component. They coordinate through viewInstancingInProcess,
 * which is up while the provider works: it blocks a second making and holds back a destroy. The
 * placeholder, or this object's own transform without one, gives the pose for the object and the
 * chest.
 */
#include "game/treasure/TreasurePlaceView.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"

namespace Treasure {

void TreasurePlaceView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TreasurePlaceView>("TreasurePlaceView")
      .Field("Stages", &TreasurePlaceView::Stages)
      .Field("OnInteract", &TreasurePlaceView::OnInteract)
      .Field("OnFakeInteract", &TreasurePlaceView::OnFakeInteract)
      .Field("OnRespawn", &TreasurePlaceView::OnRespawn)
      .Field("viewRoot", &TreasurePlaceView::viewRoot)
      .Field("viewPlaceHolder", &TreasurePlaceView::viewPlaceHolder)
      .Field("viewVisiblePercent", &TreasurePlaceView::viewVisiblePercent)
      .Range(0, 1)
      .Field("crossView", &TreasurePlaceView::crossView)
      .Field("viewPrefabReference", &TreasurePlaceView::viewPrefabReference)
      .Method("FakeInteract", &TreasurePlaceView::FakeInteract);
}

void TreasurePlaceView::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&TreasurePlaceView::Construct);
}

void TreasurePlaceView::Construct(Foundation::IAssetProvider* provider) {
  assetProvider = dreeve::Ref<Foundation::IAssetProvider>(provider);
}

void TreasurePlaceView::SetStage(float percent) {
  ResourceObjectView::SetStage(percent);
  if (!IsSetUp()) return;
  // With the default limit of 0.9 and a site of 6 hit points, 6/6 lies above it and shows nothing,
  // 5/6 (about 0.83) makes the object, and 0 removes it.
  if (percent <= 0.f || percent > viewVisiblePercent) {
    DestroyView();
    return;
  }
  if (viewInstance || viewInstancingInProcess) return;
  MakeViewInstance().Forget();
}

dreeve::Task<> TreasurePlaceView::MakeViewInstance() {
  co_await dreeve::BindTo(this);
  Foundation::IAssetProvider* provider = assetProvider.Get();
  dreeve::Transform* holder = viewPlaceHolder.Get();
  if (provider == nullptr) {
    dreeve::Log::Error("[TreasurePlaceView] \"" + gameObject()->Name() + "\" was not injected; no partly-dug object",
                       this);
    co_return;
  }
  const dreeve::Vector3 at = holder != nullptr ? holder->Position() : transform()->Position();
  // Raised before waiting on the provider, so a SetStage or destroy that comes meanwhile sees the
  // making under way.
  viewInstancingInProcess = true;
  dreeve::GameObject* made = nullptr;
  try {
    made = co_await provider->InstantiateAsyncObjectInjectable(viewPrefabReference.key, at);
  } catch (const std::exception&) {
    // Lowered on failure as well; otherwise a waiting destroy would not go on and no later stage
    // could try again.
    viewInstancingInProcess = false;
    throw;
  }
  viewInstancingInProcess = false;
  viewInstance = dreeve::Ref<dreeve::GameObject>(made);
  if (made == nullptr) co_return;
  // Read again, since the placeholder may have been destroyed during the wait.
  holder = viewPlaceHolder.Get();
  if (holder == nullptr) holder = transform();
  made->transform()->SetParent(holder, true);
  made->transform()->SetLocalPosition(dreeve::Vector3(0.f));
  made->transform()->SetRotation(holder->Rotation());
}

void TreasurePlaceView::DestroyView() {
  DestroyViewWhenMade().Forget();
}

dreeve::Task<> TreasurePlaceView::DestroyViewWhenMade() {
  co_await dreeve::BindTo(this);
  // Without this wait viewInstance would still be empty here, and the object would appear after
  // its removal was asked for.
  if (viewInstancingInProcess) co_await dreeve::WaitUntil([this] { return !viewInstancingInProcess; });
  if (dreeve::GameObject* instance = viewInstance.Get()) dreeve::Destroy(instance);
}

void TreasurePlaceView::OnTileClosed(bool closed) {
  if (dreeve::GameObject* cross = crossView.Get()) cross->SetActive(closed);
  if (dreeve::GameObject* root = viewRoot.Get()) root->SetActive(!closed);
}

dreeve::Vector3 TreasurePlaceView::GetChestPosition() const {
  const dreeve::Transform* holder = viewPlaceHolder.Get();
  return holder != nullptr ? holder->Position() : transform()->Position();
}

dreeve::Quaternion TreasurePlaceView::GetChestRotation() const {
  const dreeve::Transform* holder = viewPlaceHolder.Get();
  return holder != nullptr ? holder->Rotation() : transform()->Rotation();
}

}  // namespace Treasure
