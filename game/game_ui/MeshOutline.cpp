/*
 * Resolves the outline's renderer from content while loading, then writes the outline's switch and
 * colour into that renderer's second material. Loading checks the second slot on the shared
 * materials, while the setters and the colour getter fetch the renderer's own copy anew through
 * `OutlineMaterial`, so they do nothing or give a default once the renderer is gone. Enabling and
 * disabling the component use the same switch that content can call by name.
 */
#include "game/game_ui/MeshOutline.h"

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace GameUI {

int MeshOutline::colorId() {
  // Looked up at the first call and kept in a function-local static, so later calls skip the
  // search by name.
  static const int id = dreeve::Material::PropertyToID("_OutlineColor");
  return id;
}

int MeshOutline::enabledId() {
  static const int id = dreeve::Material::PropertyToID("_Enabled");
  return id;
}

void MeshOutline::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MeshOutline>("MeshOutline")
      .Reader({"outlineRenderer"},
              [](MeshOutline& outline, const dreeve::Json& json, dreeve::ReadContext& ctx) {
                // Without its outline material the blink would tint nothing and nobody would see why.
                const dreeve::Json& value = ctx.Require(json, "outlineRenderer");
                auto scope = ctx.Enter("outlineRenderer");
                if (!value.is_object() || !value.contains("ref"))
                  ctx.Fail("expected {\"ref\": ...} to a renderer whose second material is the outline");
                // Copied here because the deferred callback needs them for its errors and must not
                // rely on `ctx` still being at this field.
                std::string file = ctx.File(), path = ctx.Path();
                // A `Ref` and not a plain pointer: if the outline is gone when the reference
                // resolves, `self.Get()` gives null and nothing is assigned.
                dreeve::Ref<MeshOutline> self(&outline);
                ctx.DeferObjectRef(value["ref"].get<std::string>(), [self, file, path](dreeve::GameObject& object,
                                                                                       dreeve::Component* named) {
                  // The reference may name the renderer itself; if it names another component or
                  // just the object, a renderer on that object is taken instead.
                  auto* renderer = dynamic_cast<dreeve::Renderer*>(named);
                  if (renderer == nullptr) renderer = object.GetComponent<dreeve::Renderer>();
                  if (renderer == nullptr)
                    throw dreeve::ContentError(file, path, "'" + object.Name() + "' has no renderer");
                  const std::vector<dreeve::Material*> shared = renderer->sharedMaterials();
                  if (shared.size() < 2 || shared[1] == nullptr)
                    throw dreeve::ContentError(
                        file, path,
                        "the renderer on '" + object.Name() +
                            "' has no second material (the outline material the outline drives)");
                  if (MeshOutline* o = self.Get()) o->outlineRenderer = dreeve::Ref<dreeve::Renderer>(renderer);
                  return true;
                });
              })
      .Method("SetOutlineEnabled", &MeshOutline::SetOutlineEnabled);
}

dreeve::Material* MeshOutline::OutlineMaterial() const {
  dreeve::Renderer* renderer = outlineRenderer.Get();
  if (renderer == nullptr) return nullptr;
  // Writing through `sharedMaterials()` instead would change the outline of other renderers using
  // the same material. The size test keeps index 1 in range.
  const std::vector<dreeve::Material*> own = renderer->materials();
  return own.size() >= 2 ? own[1] : nullptr;
}

void MeshOutline::SetOutlineEnabled(bool value) {
  if (dreeve::Material* m = OutlineMaterial()) m->SetFloat(enabledId(), value ? 1.f : 0.f);
}

void MeshOutline::SetColor(const dreeve::Color& color) {
  if (dreeve::Material* m = OutlineMaterial()) m->SetColor(colorId(), color);
}

dreeve::Color MeshOutline::Color() const {
  const dreeve::Material* m = OutlineMaterial();
  return m != nullptr ? m->GetColor(colorId()) : dreeve::Color{};
}

dreeve::Tween MeshOutline::SetColor(const dreeve::Color& color, float duration) {
  // The tween holds the material by `Ref` and checks it at each read and write, so a material that
  // is missing or dies midway leaves the tween running without effect.
  dreeve::Ref<dreeve::Material> material(OutlineMaterial());
  return dreeve::Tweens::To<dreeve::Color>(
             [material] { return material ? material->GetColor(colorId()) : dreeve::Color{}; },
             [material](const dreeve::Color& c) {
               if (dreeve::Material* m = material.Get()) m->SetColor(colorId(), c);
             },
             color, duration)
      .SetLink(gameObject());
}

void MeshOutline::OnEnable() {
  SetOutlineEnabled(true);
}

void MeshOutline::OnDisable() {
  SetOutlineEnabled(false);
}

}  // namespace GameUI
