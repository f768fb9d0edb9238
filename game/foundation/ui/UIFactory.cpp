/*
 * Turns a view type into a live view: the class name picks the template, the instance is searched
 * for the view's component and moved under the parent, and the typed result goes to the creation
 * hook. The asynchronous and synchronous paths differ in how they get the instance and share Place
 * for the rest. A null instance, or a view that is not of the asked kind, skips the hook and comes
 * back as null.
 */
#include "game/foundation/ui/UIFactory.h"

#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"

namespace Foundation {

BaseUIUnit* UIFactory::Place(dreeve::GameObject* instance, UIViewType type, dreeve::Transform* parent) {
  if (instance == nullptr) return nullptr;
  BaseUIUnit* view = type.find(*instance);
  if (view == nullptr) {
    const std::string key(type.name);
    const dreeve::CatalogEntry* entry = dreeve::ContentCatalog::Current().FindEntry(key);
    // The error names the template's file when the catalog knows the key; otherwise the key stands
    // in for it.
    throw dreeve::ContentError(entry != nullptr ? entry->file : key, "",
                               "the template '" + key + "' has no " + key + " component");
  }
  view->transform()->SetParent(parent, true);
  return view;
}

dreeve::Task<BaseUIUnit*> UIFactory::CreateViewAsync(UIViewType type, dreeve::Transform* parent) {
  // A raw pointer could dangle across the wait below; the handle reads as null once the parent is
  // destroyed.
  const dreeve::Ref<dreeve::Transform> parentHandle(parent);
  dreeve::GameObject* instance =
      co_await InstantiateAsync(std::string(type.name), dreeve::Vector3(0.f), dreeve::Math::Identity(), true);
  co_return Place(instance, type, parentHandle.Get());
}

BaseUIUnit* UIFactory::CreateView(UIViewType type, dreeve::Transform* parent) {
  return Place(Instantiate(std::string(type.name), dreeve::Vector3(0.f), dreeve::Math::Identity(), true), type, parent);
}

dreeve::Task<UIScreen*> UIFactory::CreateScreenAsync(UIViewType type, dreeve::Transform* parent) {
  // The view is created under `parent` if it still exists when the instance arrives.
  auto* screen = dynamic_cast<UIScreen*>(co_await CreateViewAsync(type, parent));
  if (screen != nullptr) OnScreenCreated(screen);
  co_return screen;
}

UIScreen* UIFactory::CreateScreen(UIViewType type, dreeve::Transform* parent) {
  auto* screen = dynamic_cast<UIScreen*>(CreateView(type, parent));
  if (screen != nullptr) OnScreenCreated(screen);
  return screen;
}

dreeve::Task<UIPopup*> UIFactory::CreatePopupAsync(UIViewType type, dreeve::Transform* parent) {
  auto* popup = dynamic_cast<UIPopup*>(co_await CreateViewAsync(type, parent));
  if (popup != nullptr) OnPopupCreated(popup);
  co_return popup;
}

UIPopup* UIFactory::CreatePopup(UIViewType type, dreeve::Transform* parent) {
  auto* popup = dynamic_cast<UIPopup*>(CreateView(type, parent));
  if (popup != nullptr) OnPopupCreated(popup);
  return popup;
}

}  // namespace Foundation
