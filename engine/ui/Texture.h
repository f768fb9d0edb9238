#pragma once

#include "engine/content/Asset.h"

namespace dreeve {

class TypeRegistry;

/// A picture asset. Headless, only its pixel size exists; nothing is decoded or drawn. Owned by
/// the content catalog (or whoever made it in code); others keep a `Ref<Texture>`.
/// Content: {"type": "Texture", "width": 256, "height": 256}.
class Texture final : public Asset {
 public:
  Texture() = default;
  Texture(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace dreeve
