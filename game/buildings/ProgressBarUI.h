#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// A bar drawn by a filled image.
class ProgressBarUI : public dreeve::Component {
 public:
  dreeve::Ref<dreeve::Image> progressImage;

  /// The image's fill, clamped to [0, 1] by the image.
  void SetFillAmount(float value);
  void SetFillColor(const dreeve::Color& color);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Buildings
