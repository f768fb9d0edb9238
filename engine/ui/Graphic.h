#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dreeve {

class TypeRegistry;

/// Base of the UI elements that show something (images and text labels): a tint colour.
class Graphic : public Component {
 public:
  /// Tint; its alpha is the element's opacity. White by default.
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::White();
};

}  // namespace dreeve
