#pragma once

#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/fx/Renderer.h"
#include "engine/tasks/Task.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace dreeve {
class GameObject;
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Tiles {

/// One group of clouds over an area not yet open: tints its cloud materials in a closed or locked
/// colour set (at once or by tweens), replaces its still clouds by animated ones after a delay, and
/// spawns a cloud effect at each still cloud after another delay. The level calls it from authored
/// events (the tiles' influence handlers). Instances it makes live as long as the scene.
class CloudsView : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  static constexpr const char* ALBEDO_PROPERTY_NAME = "_Albedo_Color";
  static constexpr const char* RIM_PROPERTY_NAME = "_Rim_Color";
  static constexpr const char* RIM_POWER_PROPERTY_NAME = "_Rim_Power";

  dreeve::Color closedAlbedoColor, closedRimColor;
  float closedRimPower = 0;
  dreeve::Color lockedAlbedoColor, lockedRimColor;
  float lockedRimPower = 0;
  /// Seconds of the colour tweens.
  float colorChangingTimer = 0;
  int cloudHideDurationMilliseconds = 0;
  int cloudAnimationDelayMilliseconds = 0;
  int vfxDelayMilliseconds = 0;
  dreeve::AssetReference animatedCloudsTemplate;
  dreeve::AssetReference cloudVfxTemplate;
  std::vector<dreeve::Ref<dreeve::GameObject>> staticClouds;
  std::vector<dreeve::Ref<dreeve::Renderer>> cloudsMaterialRenerers;

  CloudsView();

  /// Keeps the asset provider (a global service) that makes the instances.
  void Construct(Foundation::IAssetProvider* assetProvider);

  void SetCloudsColorLocked(bool locked, bool animated);
  /// Every listed renderer's own material takes the locked (or closed) set within the call.
  void SetCloudsColorImmediate(bool locked);
  /// The same targets, each reached by a tween of `colorChangingTimer` seconds.
  void SetCloudsColorAnimated(bool locked);
  /// After `cloudAnimationDelayMilliseconds` of game time: the animated clouds, then the still ones
  /// hidden.
  void StartHideAnimatedClouds();
  /// After `vfxDelayMilliseconds` of game time: one effect at each still cloud.
  void StartVfxClouds();
  void InstantiateAnimatedClouds();
  void SetStaticCloudsActive(bool active);
  int TotalTimeForCloudsAnimations() const { return cloudHideDurationMilliseconds; }
  /// Tool command: the renderers on the still clouds and their active children.
  void FindRenderers();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> HideAnimatedClouds();
  dreeve::Task<> VfxClouds();
  /// One instance of `reference` under this object at each still cloud, in list order.
  void InstantiateAtClouds(const dreeve::AssetReference& reference);

  int albedoProperty, rimProperty, rimPowerProperty;
  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
};

}  // namespace Tiles
