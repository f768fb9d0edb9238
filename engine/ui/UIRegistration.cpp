/*
 * Describes the UI's assets and components to the content type registry: which keys fill which
 * members, and which methods are exposed by name. Each class does this in its own static member,
 * which can therefore bind private fields. RegisterUI runs them in turn, with base types ahead of
 * the types built on them. The strings are the names content is written with, so changing one
 * affects content that uses it.
 */
#include "engine/ui/UIRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace dreeve {
namespace {

// {"name": value, ...} into the material, one property at a time.
template <class V, class Set>
void ReadProperties(const Json& json, std::string_view key, ReadContext& ctx, Set&& set) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // Held in a named variable so that the scope lasts until the function returns; an unnamed
  // temporary would end at once.
  auto scope = ctx.Enter(key);
  ctx.RequireObject(*it);
  for (const auto& [name, value] : it->items()) {
    auto inner = ctx.Enter(name);
    if (name.empty()) ctx.Fail("a property needs a name");
    // A fresh value for each property, so nothing carries over from the entry before.
    V v{};
    ctx.Read(value, v);
    set(name, v);
  }
}

}  // namespace

void Texture::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterAsset<Texture>("Texture")
      .Field("width", &Texture::width_)
      .Min(0)
      .Field("height", &Texture::height_)
      .Min(0);
}

void Sprite::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterAsset<Sprite>("Sprite").Field("texture", &Sprite::texture_);
}

void Material::RegisterContentTypes(TypeRegistry& registry) {
  // The property maps are keyed by ids handed out at run time, which content cannot know, so a
  // custom reader goes through the setters that take names. The shader is an ordinary field.
  registry.RegisterAsset<Material>("Material")
      .Field("shader", &Material::shaderName_)
      .Reader({"colors", "floats", "textures"}, [](Material& m, const Json& json, ReadContext& ctx) {
        ReadProperties<Color>(json, "colors", ctx, [&](const std::string& n, const Color& c) { m.SetColor(n, c); });
        ReadProperties<float>(json, "floats", ctx, [&](const std::string& n, float f) { m.SetFloat(n, f); });
        // A null handle still reaches SetTexture, which creates the property with no picture.
        ReadProperties<Ref<Texture>>(json, "textures", ctx,
                                     [&](const std::string& n, const Ref<Texture>& t) { m.SetTexture(n, t.Get()); });
      });
}

void Canvas::RegisterContentTypes(TypeRegistry& registry) {
  // Registered ahead of the component because its renderMode field has this enum type.
  registry.RegisterEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                   {"WorldSpace", RenderMode::WorldSpace}});
  registry.RegisterComponent<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

void Graphic::RegisterContentTypes(TypeRegistry& registry) {
  // Graphic has a protected constructor and is registered as a base; Image and Text name it to
  // share its colour entries.
  registry.RegisterBase<Graphic>("Graphic").Field("color", &Graphic::color_).Method("SetColor", &Graphic::SetColor);
}

void Image::RegisterContentTypes(TypeRegistry& registry) {
  // The fill field is bound to the member itself, not to SetFillAmount, so its range has to be
  // declared here too.
  registry.RegisterComponent<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite_)
      .Field("fillAmount", &Image::fillAmount_)
      .Range(0, 1)
      .Method("SetFillAmount", &Image::SetFillAmount);
}

void Text::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::text_)
      .Field("fontMaterial", &Text::fontMaterial_)
      .Method("SetText", &Text::SetText);
}

void Button::RegisterContentTypes(TypeRegistry& registry) {
  // The onClick key is bound to the authored event; listeners added in code live in a separate
  // event that content does not reach.
  registry.RegisterComponent<Button>("Button")
      .Field("interactable", &Button::interactable_)
      .Field("onClick", &Button::authoredOnClick_)
      .Method("SetInteractable", &Button::SetInteractable);
}

void Joystick::RegisterContentTypes(TypeRegistry& registry) {
  // No fields are bound, since the direction is run-time input.
  registry.RegisterComponent<Joystick>("Joystick");
}

void RegisterUI(Registries& registries) {
  // When Begin answers false, nothing below is registered.
  if (!registries.Begin("UI")) return;
  TypeRegistry& registry = registries.types;
  Texture::RegisterContentTypes(registry);
  Sprite::RegisterContentTypes(registry);
  Material::RegisterContentTypes(registry);
  Canvas::RegisterContentTypes(registry);
  // Must stay ahead of Image and Text, which refer to Graphic as their base.
  Graphic::RegisterContentTypes(registry);
  Image::RegisterContentTypes(registry);
  Text::RegisterContentTypes(registry);
  Button::RegisterContentTypes(registry);
  Joystick::RegisterContentTypes(registry);
}

}  // namespace dreeve
