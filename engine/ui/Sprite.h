#pragma once

#include "engine/content/Asset.h"
#include "engine/ui/Texture.h"

namespace dreeve {

/// A picture for images and sprite renderers (an icon), optionally cut from a texture. Owned by
/// the content catalog (or whoever made it in code); others keep a `Ref<Sprite>`.
/// Content: {"type": "Sprite", "texture": {"asset": "Atlas_Icons"}}.
class Sprite final : public Asset {
 public:
  Sprite() = default;
  explicit Sprite(Texture* texture) : texture_(texture) {}

  /// The source texture, or null when none was given or it is gone.
  Texture* texture() const { return texture_.Get(); }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  Ref<Texture> texture_;
};

}  // namespace dreeve
