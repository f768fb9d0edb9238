#pragma once

#include "engine/tasks/Task.h"
#include "game/foundation/ui/UIPopup.h"
#include "game/foundation/ui/UIScreen.h"
#include "game/foundation/ui/UIViewType.h"

namespace Foundation {

/// Shows and hides the game's views under the persistent root "UIRoot": at most one active
/// screen, any number of open popups. A view is made on its first show from the template keyed
/// by its class name, injected, and kept for the run. Classes match exactly (a derived class is
/// another view). Returned views are valid for the call in which the task completes. The
/// templated calls forward to the virtual core.
class IUIService {
 public:
  virtual ~IUIService() = default;

  template <UIView TScreen>
  requires std::derived_from<TScreen, UIScreen> dreeve::Task<TScreen*> ShowScreenAsync() {
    UIScreen* screen = co_await ShowScreenAsync(UIViewType::Of<TScreen>());
    co_return dynamic_cast<TScreen*>(screen);
  }
  template <UIView TScreen>
  requires std::derived_from<TScreen, UIScreen> dreeve::Task<> HideScreenAsync() {
    return HideScreenAsync(UIViewType::Of<TScreen>());
  }
  template <UIView TPopup>
  requires std::derived_from<TPopup, UIPopup> dreeve::Task<TPopup*> ShowPopupAsync() {
    UIPopup* popup = co_await ShowPopupAsync(UIViewType::Of<TPopup>());
    co_return dynamic_cast<TPopup*>(popup);
  }
  template <UIView TPopup>
  requires std::derived_from<TPopup, UIPopup> dreeve::Task<> HidePopupAsync() {
    return HidePopupAsync(UIViewType::Of<TPopup>());
  }

  /// The virtual core.
  virtual dreeve::Task<UIScreen*> ShowScreenAsync(UIViewType type) = 0;
  virtual dreeve::Task<> HideScreenAsync(UIViewType type) = 0;
  virtual dreeve::Task<UIPopup*> ShowPopupAsync(UIViewType type) = 0;
  virtual dreeve::Task<> HidePopupAsync(UIViewType type) = 0;
};

}  // namespace Foundation
