#pragma once

#include <string_view>

namespace TolvarSDK::UISystem::Audio {

/// Sound keys of the UI commands.
struct UISounds {
  static constexpr std::string_view POPUP_OPEN = "PopupOpen";
  static constexpr std::string_view BUTTON_CLICK = "ButtonClick";
};

}  // namespace TolvarSDK::UISystem::Audio
