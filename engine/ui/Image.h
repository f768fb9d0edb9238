#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace dreeve {

/// A UI image: a sprite, a tint (from `Graphic`) and a fill amount, the share of the picture
/// shown by a filled image (health bars, progress bars).
class Image final : public Graphic {
 public:
  /// The sprite, or null when none is set or it is gone.
  Sprite* sprite() const { return sprite_.Get(); }
  /// `sprite` may be null (no picture). The image keeps a handle, not ownership.
  void SetSprite(Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }

  /// In [0, 1]; 1 by default.
  float fillAmount() const { return fillAmount_; }
  /// Clamped to [0, 1]; a value that is not a number leaves the fill unchanged.
  void SetFillAmount(float value);

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  Ref<Sprite> sprite_;
  float fillAmount_ = 1.f;
};

}  // namespace dreeve
