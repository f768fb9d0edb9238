#pragma once

#include "engine/core/Math.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/Sprite.h"

namespace dreeve {

/// A renderer of a sprite in the world (icons over buildings): a sprite and a tint.
class SpriteRenderer final : public Renderer {
 public:
  /// The sprite, or null when none is set or it is gone.
  Sprite* sprite() const { return sprite_.Get(); }
  /// `sprite` may be null. The renderer keeps a handle, not ownership.
  void SetSprite(Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color::White();
};

}  // namespace dreeve
