#pragma once

#include "engine/core/Component.h"

namespace dreeve {

class TypeRegistry;

/// The root of a piece of UI: views, HUDs and world-space labels carry one on their root object.
/// Headless, nothing is laid out or drawn; the settings are kept for code that reads them.
class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Draw order among canvases; higher draws on top.
  int sortingOrder = 0;

  static void RegisterContentTypes(TypeRegistry& registry);
};

}  // namespace dreeve
