/*
 * Describes the effects' components and the timeline asset to the type registry: their content
 * names, authored fields, limits and callable methods. Each type has its own registration
 * function, and RegisterFx calls them in dependency order after the UI types. Most types only bind
 * fields to members; the timeline types also supply readers for JSON that doesn't map onto a
 * single field. The functions are members of the types they describe, so they can bind fields that
 * aren't public.
 */
#include "engine/fx/FxRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/fx/Camera.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/TimelineAsset.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/ui/UIRegistration.h"

namespace dreeve {

// Registered as a base rather than as a component. The renderers below take over its "materials"
// field through Base, so the field is described in one place.
void Renderer::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterBase<Renderer>("Renderer").Field("materials", &Renderer::shared_);
}

void MeshRenderer::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

void SpriteRenderer::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<SpriteRenderer>("SpriteRenderer")
      .Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite_)
      .Field("color", &SpriteRenderer::color_);
}

// A limit applies to the field named just before it, so Min(0) here bounds "time" and not
// "emitting". Keep the two together when adding fields.
void TrailRenderer::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<TrailRenderer>("TrailRenderer")
      .Base<Renderer>()
      .Field("emitting", &TrailRenderer::emitting_)
      .Field("time", &TrailRenderer::time)
      .Min(0)
      .Method("SetEmitting", &TrailRenderer::SetEmitting)
      .Method("Clear", &TrailRenderer::Clear);
}

// Zero is allowed for both times. A system that doesn't loop and has duration 0 ends its emission
// on the first simulated step, and with startLifetime 0 no particle time follows the emission.
void ParticleSystem::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Min(0)
      .Field("loop", &ParticleSystem::loop)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Min(0)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Method("Play", &ParticleSystem::Play)  // argument: with children
      .Method("Clear", &ParticleSystem::Clear);
}

// The asset has no field list; its own Read method receives the whole JSON value.
void TimelineAsset::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterAsset<TimelineAsset>("TimelineAsset")
      .Reader([](TimelineAsset& asset, const Json& json, ReadContext& ctx) { asset.Read(json, ctx); });
}

// "asset" and "playOnAwake" bind directly. "signals" needs a reader because each entry pairs a
// signal name with a list of calls.
void TimelinePlayer::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<TimelinePlayer>("TimelinePlayer")
      .Field("asset", &TimelinePlayer::asset_)
      .Field("playOnAwake", &TimelinePlayer::playOnAwake)
      .Reader({"signals"},
              [](TimelinePlayer& player, const Json& json, ReadContext& ctx) {
                auto it = json.find("signals");
                // The key is optional: without it the player's existing bindings stay as they are,
                // whereas an empty list clears them.
                if (it == json.end()) return;
                // The objects returned by Enter are held in locals, so each level of the path
                // lasts until its block closes. The inner braces below end "signal" before "calls"
                // is entered, which keeps the two as siblings in the path instead of nested.
                auto scope = ctx.Enter("signals");
                if (!it->is_array()) ctx.Fail("expected a list of signal bindings, got " + ReadContext::KindOf(*it));
                // Cleared before the loop, so an authored list replaces earlier bindings rather
                // than adding to them.
                player.authoredSignals_.clear();
                for (std::size_t i = 0; i < it->size(); ++i) {
                  auto item = ctx.Enter(i);
                  const Json& entry = (*it)[i];
                  ctx.CheckKeys(entry, {"signal", "calls"});
                  AuthoredSignal binding;
                  {
                    auto field = ctx.Enter("signal");
                    ctx.Read(ctx.Require(entry, "signal"), binding.signal);
                    // A present but empty name is refused as well, as it would identify no signal.
                    if (binding.signal.empty()) ctx.Fail("expected the name of a signal");
                  }
                  // Created for each entry before reading, because the read below fills the event
                  // in place. Every binding therefore has its own calls.
                  binding.calls = std::make_shared<AuthoredEvent<>>();
                  {
                    const Json& calls = ctx.Require(entry, "calls");
                    auto field = ctx.Enter("calls");
                    ctx.Read(calls, *binding.calls);
                  }
                  // Appended only once both parts have been read, and in authored order.
                  player.authoredSignals_.push_back(std::move(binding));
                }
              })
      .Method("Play", &TimelinePlayer::Play)
      .Method("Pause", &TimelinePlayer::Pause)
      .Method("Stop", &TimelinePlayer::Stop);
}

// The 1 to 179 range keeps the half angle between 0.5 and 89.5 degrees, where its tangent is
// positive and finite. At 0 the projection would divide by zero, and at 180 the tangent would blow
// up.
void Camera::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Range(1, 179)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Min(0)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Min(0);
}

void VirtualCamera::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<VirtualCamera>("VirtualCamera")
      .Field("follow", &VirtualCamera::follow_)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("priority", &VirtualCamera::priority);
}

void RegisterFx(Registries& registries) {
  // Begin decides whether this group registers at all; when it returns false, the UI step is
  // skipped too.
  if (!registries.Begin("Fx")) return;
  RegisterUI(registries);
  TypeRegistry& registry = registries.types;
  // The base goes first, because the three renderers after it refer to it through Base<Renderer>.
  Renderer::RegisterContentTypes(registry);
  MeshRenderer::RegisterContentTypes(registry);
  SpriteRenderer::RegisterContentTypes(registry);
  TrailRenderer::RegisterContentTypes(registry);
  ParticleSystem::RegisterContentTypes(registry);
  TimelineAsset::RegisterContentTypes(registry);
  TimelinePlayer::RegisterContentTypes(registry);
  Camera::RegisterContentTypes(registry);
  VirtualCamera::RegisterContentTypes(registry);
  FeedbackPlayer::RegisterContentTypes(registry);
}

}  // namespace dreeve
