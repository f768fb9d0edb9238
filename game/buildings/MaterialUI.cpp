/*
 * Passes a price line's icon, number and visibility on to two renderers, each checked on its own,
 * so a slot with only one of them still works.
 */
#include "game/buildings/MaterialUI.h"

#include <string>

#include "engine/content/TypeRegistry.h"

namespace Buildings {

void MaterialUI::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MaterialUI>("MaterialUI")
      .Field("iconRenderer", &MaterialUI::iconRenderer)
      .Field("textMesh", &MaterialUI::textMesh);
}

void MaterialUI::SetEnabled(bool value) {
  if (dreeve::Text* text = textMesh.Get()) text->SetEnabled(value);
  if (dreeve::SpriteRenderer* icon = iconRenderer.Get()) icon->SetEnabled(value);
}

// Leaves visibility alone: a slot switched off takes the new value but stays hidden until
// `SetEnabled(true)`.
void MaterialUI::SetValue(dreeve::Sprite* icon, int value) {
  if (dreeve::SpriteRenderer* renderer = iconRenderer.Get()) renderer->SetSprite(icon);
  if (dreeve::Text* text = textMesh.Get()) text->SetText(std::to_string(value));
}

}  // namespace Buildings
