#pragma once

#include "engine/di/IObjectResolver.h"
#include "game/foundation/injection/InjectableFactory.h"
#include "game/foundation/ui/IUIFactory.h"

namespace Foundation {

/// Makes a view of class T from the template keyed by T's class name: instantiated at the origin,
/// its injectable components injected (only those on active objects, so a view template's root
/// is active), placed under `parent` keeping its world placement, then handed to the creation
/// hook. The views belong to the factory's instances and are released with it.
///
/// A template without the view's component fails with a `ContentError` naming its file (the
/// instance stays kept and goes with the factory); a missing template fails the asynchronous
/// calls with the catalog's error and makes the synchronous ones return null (logged).
class UIFactory : public InjectableFactory, public IUIFactory {
 public:
  explicit UIFactory(dreeve::IObjectResolver& objectResolver) : InjectableFactory(objectResolver) {}

  using IUIFactory::CreatePopup;
  using IUIFactory::CreatePopupAsync;
  using IUIFactory::CreateScreen;
  using IUIFactory::CreateScreenAsync;
  dreeve::Task<UIScreen*> CreateScreenAsync(UIViewType type, dreeve::Transform* parent) override;
  UIScreen* CreateScreen(UIViewType type, dreeve::Transform* parent) override;
  dreeve::Task<UIPopup*> CreatePopupAsync(UIViewType type, dreeve::Transform* parent) override;
  UIPopup* CreatePopup(UIViewType type, dreeve::Transform* parent) override;

 protected:
  /// Hooks for the game's factory, called with each new view before it is returned.
  virtual void OnScreenCreated(UIScreen* screen) { (void)screen; }
  virtual void OnPopupCreated(UIPopup* popup) { (void)popup; }

 private:
  dreeve::Task<BaseUIUnit*> CreateViewAsync(UIViewType type, dreeve::Transform* parent);
  BaseUIUnit* CreateView(UIViewType type, dreeve::Transform* parent);
  static BaseUIUnit* Place(dreeve::GameObject* instance, UIViewType type, dreeve::Transform* parent);
};

}  // namespace Foundation
