#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/mining/ResourceObjectView.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Treasure {

/// The look of a dig site: the resource view's stages and effect events, the normal look
/// (`viewRoot`) or the closed-tile cross (`crossView`), and a partly-dug object made from
/// `viewPrefabReference` at `viewPlaceHolder` that exists while the fraction of hit points left lies
/// above 0 and at most at `viewVisiblePercent`. The partly-dug object is the view's own: it is
/// destroyed by `DestroyView` (at 0, or once a chest stands in its place) and with the view's object.
class TreasurePlaceView : public Mining::ResourceObjectView {
 public:
  dreeve::Ref<dreeve::GameObject> viewRoot;
  /// Where the partly-dug object and the chest are placed.
  dreeve::Ref<dreeve::Transform> viewPlaceHolder;
  float viewVisiblePercent = 0.9f;
  dreeve::Ref<dreeve::GameObject> crossView;
  dreeve::AssetReference viewPrefabReference;

  /// The injection method; the provider is a global service, kept by handle.
  void Construct(Foundation::IAssetProvider* assetProvider);

  /// The base stages, then the partly-dug object: made (once; never twice at a time) while 0 <
  /// `percent` <= `viewVisiblePercent`, removed otherwise. The making finishes in a later frame.
  void SetStage(float percent) override;
  /// Shows the cross exactly when `closed`, the normal look exactly when not (each when set).
  void OnTileClosed(bool closed);
  /// Removes the partly-dug object, after the making under way (if any) has ended.
  void DestroyView();
  dreeve::Vector3 GetChestPosition() const;
  dreeve::Quaternion GetChestRotation() const;

  /// The partly-dug object's template and the provider to make it are set.
  bool IsSetUp() const { return viewPrefabReference.RuntimeKeyIsValid(); }
  /// The current partly-dug object, or null (for the current call).
  dreeve::GameObject* ViewInstance() const { return viewInstance.Get(); }
  bool ViewInstancingInProcess() const { return viewInstancingInProcess; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> MakeViewInstance();
  dreeve::Task<> DestroyViewWhenMade();

  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
  bool viewInstancingInProcess = false;
  dreeve::Ref<dreeve::GameObject> viewInstance;
};

}  // namespace Treasure
