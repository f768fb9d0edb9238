/*
 * Describes the foundation's components to the type registry and its injected members to the
 * injection registry. RegisterFoundation is the entry point: it runs the registrations of the
 * engine libraries and game audio first, then those of the components, some through their own
 * static functions and others directly, and ends with injection. The strings given here are the
 * names content uses, while the member pointers say where the values go. Layer masks take a path
 * of their own, through custom readers that share one parsing function.
 */
#include "game/foundation/FoundationRegistration.h"

#include <string>

#include "engine/anim/AnimRegistration.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/DiRegistration.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/fx/FxRegistration.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/ui/UIRegistration.h"
#include "game/audio/GameAudioRegistration.h"
#include "game/foundation/components/CheckScreenBorderPosition.h"
#include "game/foundation/components/ConeCasterComponent.h"
#include "game/foundation/components/IdComponent.h"
#include "game/foundation/components/LifetimeObject.h"
#include "game/foundation/components/OverlapEvents.h"
#include "game/foundation/components/SceneBaker.h"
#include "game/foundation/components/TransformLink.h"
#include "game/foundation/components/TriggerEvents.h"
#include "game/foundation/pools/PoolKey.h"
#include "game/foundation/ui/BaseUIUnit.h"
#include "game/foundation/ui/ClickButtonCommand.h"
#include "game/foundation/ui/ClickButtonCommandTrigger.h"
#include "game/foundation/ui/ClickButtonCommandWithPayload.h"

namespace Foundation {
namespace {

// Replaces the mask with what the content gives, without adding to the old value. An integer is
// taken as the bits themselves, so 40 selects layers 3 and 5; any other value that is not a list
// fails.
void ReadLayerMask(const dreeve::Json& value, dreeve::LayerMask& mask, dreeve::ReadContext& ctx) {
  if (value.is_number_integer()) {
    int bits = 0;
    ctx.Read(value, bits);
    mask.value = bits;
    return;
  }
  if (!value.is_array())
    ctx.Fail("expected layer bits or a list of layer names, got " + dreeve::ReadContext::KindOf(value));
  // Starts from no layers, so an empty list yields a mask of 0 rather than the declared default.
  mask.value = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = ctx.Enter(i);
    std::string name;
    ctx.Read(value[i], name);
    const int layer = dreeve::LayerMask::NameToLayer(name);
    if (layer < 0) ctx.Fail("no layer is named '" + name + "'");
    // Layers 3 and 5 give 8 | 32 = 40, and a name listed twice changes nothing.
    mask.value |= 1 << layer;
  }
}

}  // namespace

// The key InteractionRange and the member interactionRange differ in case. Content follows the
// string, so the member can be renamed without touching content, but the string cannot.
void OverlapEvents::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<OverlapEvents>("OverlapEvents")
      .Field("InteractionRange", &OverlapEvents::interactionRange)
      .Min(0)
      .Field("onOverlapEnter", &OverlapEvents::onOverlapEnter)
      .Field("onOverlapExit", &OverlapEvents::onOverlapExit)
      .Field("onOverlapStay", &OverlapEvents::onOverlapStay)
      .Field("onUpdated", &OverlapEvents::onUpdated)
      .Reader({"interactionLayerMask"}, [](OverlapEvents& c, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        // An absent key leaves the mask at its declared default, since ReadLayerMask is then not
        // called.
        if (auto it = json.find("interactionLayerMask"); it != json.end()) {
          auto scope = ctx.Enter("interactionLayerMask");
          ReadLayerMask(*it, c.interactionLayerMask, ctx);
        }
      });
}

// The collider count is bounded to 1 to 30 for content; code that sets the member directly is not
// held to it.
void ConeCasterComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ConeCasterComponent>("ConeCasterComponent")
      .Field("maxCachedCollidersAmount", &ConeCasterComponent::maxCachedCollidersAmount)
      .Range(1, 30)
      .Field("interactRange", &ConeCasterComponent::interactRange)
      .Min(0)
      .Field("interactionAngle", &ConeCasterComponent::interactionAngle)
      .Reader({"layerMask"}, [](ConeCasterComponent& c, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        // The name layerMask is given to Reader, to find and to Enter, so a change to one must be
        // made in all three.
        if (auto it = json.find("layerMask"); it != json.end()) {
          auto scope = ctx.Enter("layerMask");
          ReadLayerMask(*it, c.layerMask, ctx);
        }
      });
}

void TriggerEvents::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TriggerEvents>("TriggerEvents")
      .Field("onTriggerEnter", &TriggerEvents::onTriggerEnter)
      .Field("onTriggerStay", &TriggerEvents::onTriggerStay)
      .Field("onTriggerExit", &TriggerEvents::onTriggerExit);
}

void RegisterFoundation(dreeve::Registries& registries) {
  // A false answer from Begin ends the call before anything is registered, the engine libraries
  // included.
  if (!registries.Begin("Foundation")) return;
  dreeve::RegisterUI(registries);
  dreeve::RegisterPhysics(registries);
  dreeve::RegisterAnim(registries);
  dreeve::RegisterFx(registries);
  dreeve::RegisterDi(registries);
  Audio::RegisterGameAudio(registries);

  dreeve::TypeRegistry& registry = registries.types;
  OverlapEvents::RegisterContentTypes(registry);
  ConeCasterComponent::RegisterContentTypes(registry);
  TriggerEvents::RegisterContentTypes(registry);
  registry.RegisterComponent<LifetimeObject>("LifetimeObject").Method("Destroy", &LifetimeObject::Destroy);
  registry.RegisterComponent<TransformLink>("TransformLink").Field("link", &TransformLink::link);
  registry.RegisterComponent<CheckScreenBorderPosition>("CheckScreenBorderPosition")
      .Field("xCorrectionDelta", &CheckScreenBorderPosition::xCorrectionDelta)
      .Field("yCorrectionDelta", &CheckScreenBorderPosition::yCorrectionDelta)
      .Field("repositionSpeed", &CheckScreenBorderPosition::repositionSpeed)
      .Field("baseWidth", &CheckScreenBorderPosition::baseWidth)
      .Field("baseHeigh", &CheckScreenBorderPosition::baseHeigh);
  registry.RegisterComponent<IdComponent>("IdComponent")
      .Field("idPrefix", &IdComponent::idPrefix)
      .Field("id", &IdComponent::id);
  registry.RegisterComponent<SceneBaker>("SceneBaker")
      .Field("buttonPosition", &SceneBaker::buttonPosition)
      .Field("buttonScale", &SceneBaker::buttonScale)
      .Method("BakeScene", &SceneBaker::BakeScene);
  registry.RegisterComponent<PoolKey>("PoolKey").Field("Key", &PoolKey::Key);
  BaseUIUnit::RegisterContentTypes(registry);
  registry.RegisterComponent<ClickButtonCommandTrigger>("ClickButtonCommandTrigger")
      .Method("Execute", &ClickButtonCommandTrigger::Execute);

  // Content types and injection are registered separately: the trigger appears in both, while the
  // two command classes get only an injected audioService field here and no component entry.
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&BaseUIUnit::Construct);
  injection.Method(&ClickButtonCommandTrigger::Construct);
  injection.Field(&ClickButtonCommand::audioService);
  injection.Field(&ClickButtonCommandWithPayload::audioService);
}

}  // namespace Foundation
