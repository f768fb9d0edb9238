#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"

namespace dreeve {

/// A text label (on a canvas or in the world): its text, a tint (from `Graphic`) and the font
/// material it is drawn with (outline styles).
class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  /// The font material, or null when none is set or it is gone.
  Material* fontMaterial() const { return fontMaterial_.Get(); }
  /// `material` may be null. The label keeps a handle, not ownership.
  void SetFontMaterial(Material* material) { fontMaterial_ = Ref<Material>(material); }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  std::string text_;
  Ref<Material> fontMaterial_;
};

}  // namespace dreeve
