#pragma once

#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/IDisposable.h"
#include "game/foundation/ui/IUIFactory.h"
#include "game/foundation/ui/IUIService.h"

namespace Foundation {

/// The game's screen and popup service. Its root "UIRoot" is made with it, at the top of the
/// active scene, kept across scene loads; every view lives under it until the service is
/// disposed. The service learns that a view was hidden only through its own hide calls: a view
/// that hides itself stays the active screen or an open popup.
///
/// A show whose creation fails ends with that error (nothing cached or shown). A show still
/// waiting for its view when the service is destroyed ends as cancelled and touches nothing of the
/// service (the view, if it arrives, stays with the factory). Two overlapping
/// first shows of one class both create a view; the one completing second fails with
/// `std::invalid_argument` ("already created") and its view stays under the root, unused.
class UIService final : public IUIService, public dreeve::IDisposable {
 public:
  static constexpr std::string_view UI_ROOT = "UIRoot";

  /// `factory` must outlive the service.
  explicit UIService(IUIFactory& factory);

  using IUIService::HidePopupAsync;
  using IUIService::HideScreenAsync;
  using IUIService::ShowPopupAsync;
  using IUIService::ShowScreenAsync;
  dreeve::Task<UIScreen*> ShowScreenAsync(UIViewType type) override;
  dreeve::Task<> HideScreenAsync(UIViewType type) override;
  dreeve::Task<UIPopup*> ShowPopupAsync(UIViewType type) override;
  dreeve::Task<> HidePopupAsync(UIViewType type) override;

  /// Destroys the root with every view (when it still exists).
  void Dispose() override;

  /// The root's transform, or null once it was destroyed.
  dreeve::Transform* Root() const { return uiRoot.Get(); }
  /// The active screen, or null.
  UIScreen* ActiveScreen() const { return activeScreen.Get(); }

 private:
  template <class View>
  using ViewMap = std::unordered_map<std::type_index, dreeve::Ref<View>>;
  template <class View>
  static View* Cached(const ViewMap<View>& map, std::type_index type);

  IUIFactory& factory;
  dreeve::Ref<dreeve::Transform> uiRoot;
  ViewMap<UIScreen> createdScreens;
  dreeve::Ref<UIScreen> activeScreen;
  ViewMap<UIPopup> createdPopups;
  ViewMap<UIPopup> activePopups;
  dreeve::Lifetime lifetime;  // last: the shows bound to it end before the maps go
};

}  // namespace Foundation
