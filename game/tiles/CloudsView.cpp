/*
 * Recolours a group of clouds and swaps or decorates them with spawned instances. The colour
 * methods work on the renderer list, while spawning and hiding work on the still clouds;
 * FindRenderers derives the first list from the second. The Start methods launch delayed tasks
 * that end in InstantiateAtClouds, which needs the provider handed over by Construct and does
 * nothing without it.
 */
#include "game/tiles/CloudsView.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Material.h"

namespace Tiles {

// The shader property names are resolved to ids once, so the colour methods pass only ints.
CloudsView::CloudsView()
    : albedoProperty(dreeve::Material::PropertyToID(ALBEDO_PROPERTY_NAME)),
      rimProperty(dreeve::Material::PropertyToID(RIM_PROPERTY_NAME)),
      rimPowerProperty(dreeve::Material::PropertyToID(RIM_POWER_PROPERTY_NAME)) {}

void CloudsView::Construct(Foundation::IAssetProvider* provider) {
  assetProvider = provider;
}

void CloudsView::SetCloudsColorLocked(bool locked, bool animated) {
  if (animated)
    SetCloudsColorAnimated(locked);
  else
    SetCloudsColorImmediate(locked);
}

// Entries whose renderer is gone or has no material are skipped, and the rest still change.
void CloudsView::SetCloudsColorImmediate(bool locked) {
  for (const auto& entry : cloudsMaterialRenerers) {
    dreeve::Renderer* renderer = entry.Get();
    dreeve::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    if (material == nullptr) continue;
    material->SetColor(albedoProperty, locked ? lockedAlbedoColor : closedAlbedoColor);
    material->SetColor(rimProperty, locked ? lockedRimColor : closedRimColor);
    material->SetFloat(rimPowerProperty, locked ? lockedRimPower : closedRimPower);
  }
}

void CloudsView::SetCloudsColorAnimated(bool locked) {
  for (const auto& entry : cloudsMaterialRenerers) {
    dreeve::Renderer* renderer = entry.Get();
    dreeve::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    if (material == nullptr) continue;
    // The tweens hold the renderer's own copy by handle and end with the renderer's object.
    const dreeve::Ref<dreeve::Material> target(material);
    // The helper captures by reference because it runs only within this loop pass. The inner
    // lambdas outlive the call, so they copy the handle and the id.
    auto colorTween = [&](int id, const dreeve::Color& end) {
      dreeve::Tweens::To<dreeve::Color>([target, id] { return target ? target->GetColor(id) : dreeve::Color(); },
                                        [target, id](const dreeve::Color& c) {
                                          if (target) target->SetColor(id, c);
                                        },
                                        end, colorChangingTimer)
          .SetLink(renderer->gameObject());
    };
    colorTween(albedoProperty, locked ? lockedAlbedoColor : closedAlbedoColor);
    colorTween(rimProperty, locked ? lockedRimColor : closedRimColor);
    // A local copy lets the lambdas capture an int instead of this view, so the tween does not
    // depend on the view staying alive.
    const int powerId = rimPowerProperty;
    dreeve::Tweens::To<float>([target, powerId] { return target ? target->GetFloat(powerId) : 0.f; },
                              [target, powerId](const float& v) {
                                if (target) target->SetFloat(powerId, v);
                              },
                              locked ? lockedRimPower : closedRimPower, colorChangingTimer)
        .SetLink(renderer->gameObject());
  }
}

void CloudsView::StartHideAnimatedClouds() {
  // Returns to the caller without waiting for the delay; the task carries on by itself.
  HideAnimatedClouds().Forget();
}

dreeve::Task<> CloudsView::HideAnimatedClouds() {
  // The bind comes before the wait because the steps after it use this view's members.
  co_await dreeve::BindTo(this);
  co_await dreeve::DelayMs(cloudAnimationDelayMilliseconds);
  // Spawning comes before hiding, with no wait in between, so there is no gap with neither kind of
  // cloud present. The still clouds are hidden even if nothing could be spawned.
  InstantiateAnimatedClouds();
  SetStaticCloudsActive(false);
}

void CloudsView::StartVfxClouds() {
  VfxClouds().Forget();
}

// Runs on its own timer, independent of HideAnimatedClouds. Started together with delays of 300
// and 500, the effects appear at 300 ms and the swap follows at 500 ms.
dreeve::Task<> CloudsView::VfxClouds() {
  co_await dreeve::BindTo(this);
  co_await dreeve::DelayMs(vfxDelayMilliseconds);
  InstantiateAtClouds(cloudVfxTemplate);
}

void CloudsView::InstantiateAnimatedClouds() {
  InstantiateAtClouds(animatedCloudsTemplate);
}

void CloudsView::InstantiateAtClouds(const dreeve::AssetReference& reference) {
  Foundation::IAssetProvider* provider = assetProvider.Get();
  // A missing provider or an unset reference makes this a silent no-op, so a view may leave either
  // template empty.
  if (provider == nullptr || !reference.RuntimeKeyIsValid()) return;
  for (const auto& entry : staticClouds) {
    const dreeve::GameObject* cloud = entry.Get();
    if (cloud == nullptr) continue;
    // The origin is only a placeholder until the position is set below.
    dreeve::GameObject* made = provider->InstantiateObject(reference.key, dreeve::Vector3(0.f));
    if (made == nullptr) continue;
    // Under the view with the template's own local turn and scale; only the position is set.
    made->transform()->SetParent(transform(), false);
    // Must follow SetParent, which keeps local values: a position set earlier would count as
    // relative to the view, so with an unscaled, unturned view at x = 10, a cloud at x = 12 would
    // land at 22.
    made->transform()->SetPosition(cloud->transform()->Position());
  }
}

// Touches only the still clouds; instances already spawned stay, so showing the still ones again
// does not undo a swap.
void CloudsView::SetStaticCloudsActive(bool active) {
  for (const auto& entry : staticClouds)
    if (dreeve::GameObject* cloud = entry.Get()) cloud->SetActive(active);
}

void CloudsView::FindRenderers() {
  // Cleared first so that running the command again rebuilds the list instead of adding every
  // renderer twice.
  cloudsMaterialRenerers.clear();
  for (const auto& entry : staticClouds)
    if (const dreeve::GameObject* cloud = entry.Get())
      for (dreeve::Renderer* r : cloud->GetComponentsInChildren<dreeve::Renderer>(false))
        cloudsMaterialRenerers.emplace_back(r);
}

// Content refers to members by these strings, so a C++ rename must leave them unchanged. Each
// Min(0) applies to the field just before it. The two single-argument colour methods are
// registered, but SetCloudsColorLocked is not.
void CloudsView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<CloudsView>("CloudsView")
      .Field("closedAlbedoColor", &CloudsView::closedAlbedoColor)
      .Field("closedRimColor", &CloudsView::closedRimColor)
      .Field("closedRimPower", &CloudsView::closedRimPower)
      .Field("lockedAlbedoColor", &CloudsView::lockedAlbedoColor)
      .Field("lockedRimColor", &CloudsView::lockedRimColor)
      .Field("lockedRimPower", &CloudsView::lockedRimPower)
      .Field("colorChangingTimer", &CloudsView::colorChangingTimer)
      .Min(0)
      .Field("cloudHideDurationMilliseconds", &CloudsView::cloudHideDurationMilliseconds)
      .Field("cloudAnimationDelayMilliseconds", &CloudsView::cloudAnimationDelayMilliseconds)
      .Min(0)
      .Field("vfxDelayMilliseconds", &CloudsView::vfxDelayMilliseconds)
      .Min(0)
      .Field("animatedCloudsTemplate", &CloudsView::animatedCloudsTemplate)
      .Field("cloudVfxTemplate", &CloudsView::cloudVfxTemplate)
      .Field("staticClouds", &CloudsView::staticClouds)
      .Field("cloudsMaterialRenerers", &CloudsView::cloudsMaterialRenerers)
      .Method("SetCloudsColorImmediate", &CloudsView::SetCloudsColorImmediate)
      .Method("SetCloudsColorAnimated", &CloudsView::SetCloudsColorAnimated)
      .Method("StartHideAnimatedClouds", &CloudsView::StartHideAnimatedClouds)
      .Method("StartVfxClouds", &CloudsView::StartVfxClouds)
      .Method("InstantiateAnimatedClouds", &CloudsView::InstantiateAnimatedClouds)
      .Method("SetStaticCloudsActive", &CloudsView::SetStaticCloudsActive)
      .Method("FindRenderers", &CloudsView::FindRenderers);
}

void CloudsView::RegisterInjection(dreeve::InjectionRegistry& injection) {
  // Registers Construct as the injected method; until it has run, the spawning methods create
  // nothing.
  injection.Method(&CloudsView::Construct);
}

}  // namespace Tiles
