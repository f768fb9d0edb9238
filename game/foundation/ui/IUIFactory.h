#pragma once

#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "game/foundation/ui/UIPopup.h"
#include "game/foundation/ui/UIScreen.h"
#include "game/foundation/ui/UIViewType.h"

namespace Foundation {

/// Makes views from the templates keyed by their class names, under `parent`. Returned views are
/// valid for the current call (or the call in which the task completes). The templated calls
/// forward to the virtual core.
class IUIFactory {
 public:
  virtual ~IUIFactory() = default;

  template <UIView TScreen>
  requires std::derived_from<TScreen, UIScreen> dreeve::Task<TScreen*> CreateScreenAsync(dreeve::Transform* parent) {
    UIScreen* screen = co_await CreateScreenAsync(UIViewType::Of<TScreen>(), parent);
    co_return dynamic_cast<TScreen*>(screen);
  }
  template <UIView TScreen>
  requires std::derived_from<TScreen, UIScreen> TScreen* CreateScreen(dreeve::Transform* parent) {
    return dynamic_cast<TScreen*>(CreateScreen(UIViewType::Of<TScreen>(), parent));
  }
  template <UIView TPopup>
  requires std::derived_from<TPopup, UIPopup> dreeve::Task<UIPopup*> CreatePopupAsync(dreeve::Transform* parent) {
    return CreatePopupAsync(UIViewType::Of<TPopup>(), parent);
  }
  template <UIView TPopup>
  requires std::derived_from<TPopup, UIPopup> UIPopup* CreatePopup(dreeve::Transform* parent) {
    return CreatePopup(UIViewType::Of<TPopup>(), parent);
  }

  /// The virtual core: make the view of `type` under `parent`.
  virtual dreeve::Task<UIScreen*> CreateScreenAsync(UIViewType type, dreeve::Transform* parent) = 0;
  virtual UIScreen* CreateScreen(UIViewType type, dreeve::Transform* parent) = 0;
  virtual dreeve::Task<UIPopup*> CreatePopupAsync(UIViewType type, dreeve::Transform* parent) = 0;
  virtual UIPopup* CreatePopup(UIViewType type, dreeve::Transform* parent) = 0;
};

}  // namespace Foundation
