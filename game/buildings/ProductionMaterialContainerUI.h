#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/buildings/ProgressBarUI.h"
#include "game/contracts/MaterialInfoUI.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// The display above a production building's output: a material slot (icon and amount text) and a
/// progress bar. Missing parts are left alone.
class ProductionMaterialContainerUI : public dreeve::Component {
 public:
  dreeve::Ref<GameUI::MaterialInfoUI> materialInfoUi;
  dreeve::Ref<ProgressBarUI> progressBarUi;

  /// `icon` may be null.
  void SetMaterialIcon(dreeve::Sprite* icon);
  void SetAmountDescription(std::string text);
  /// Sets the bar image's fill directly.
  void SetProgressValue(float value);
  /// Activates or deactivates the bar's object.
  void SetProgressBarActive(bool value);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Buildings
