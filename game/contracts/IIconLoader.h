#pragma once

#include <string>

namespace dreeve {
class Sprite;
}

namespace GameUI {

/// Gives the icon of a material or a tool by its balance id. One global service; the price labels
/// of buildings and the UI's price panels ask it each time they refresh. Main thread only.
class IIconLoader {
 public:
  virtual ~IIconLoader() = default;

  /// The icon of the material `materialId`, or null when it has none (the callers then show the
  /// amount alone). Valid for the current call; keep a `Ref<Sprite>` to hold it.
  virtual dreeve::Sprite* GetMaterialIcon(const std::string& materialId) = 0;
  /// The icon of the tool level `toolId`, or null when it has none. Valid for the current call.
  virtual dreeve::Sprite* GetToolIcon(const std::string& toolId) = 0;
};

}  // namespace GameUI
