#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Material.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Drives the outline pass of a mesh: the renderer's second material (its own copy) is the
/// outline, switched by "_Enabled" (1 while this component is enabled, 0 otherwise) and tinted by
/// "_OutlineColor". Content must name a renderer whose second material slot holds a material;
/// anything else stops the load with an error naming the file and the field.
class MeshOutline : public dreeve::Component {
 public:
  /// The property ids, the same for the whole process.
  static int colorId();
  static int enabledId();

  dreeve::Ref<dreeve::Renderer> outlineRenderer;

  /// The renderer's own copy of its second material, or null (no renderer, or no second slot).
  /// Valid for the current call.
  dreeve::Material* OutlineMaterial() const;
  void SetOutlineEnabled(bool value);
  void SetColor(const dreeve::Color& color);
  /// A tween of the outline colour to `color` over `duration` seconds, tied to this object's life.
  dreeve::Tween SetColor(const dreeve::Color& color, float duration);
  /// The outline colour now (transparent black without an outline material).
  dreeve::Color Color() const;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace GameUI
