#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// One slot of a world-space price label: an icon and the amount still missing.
class MaterialUI : public dreeve::Component {
 public:
  dreeve::Ref<dreeve::SpriteRenderer> iconRenderer;
  dreeve::Ref<dreeve::Text> textMesh;

  /// Switches the text and the icon renderer on or off; the slot's object stays active.
  void SetEnabled(bool value);
  /// `icon` may be null (no picture); the text shows `value` in plain digits.
  void SetValue(dreeve::Sprite* icon, int value);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Buildings
