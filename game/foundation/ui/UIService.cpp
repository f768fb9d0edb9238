/*
 * Creates a view on its first show, caches it by exact type and afterwards only switches it on and
 * off. Showing another screen hides the active one first, while open popups have their own map and
 * do not affect each other. The maps hold handles, so a view destroyed elsewhere reads as null and
 * is made again on its next show. Each show binds to the service's lifetime before it waits,
 * because it uses the maps again afterwards.
 */
#include "game/foundation/ui/UIService.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace Foundation {

UIService::UIService(IUIFactory& factory) : factory(factory) {
  dreeve::GameObject* root = dreeve::GameObject::Create(std::string(UI_ROOT));
  dreeve::DontDestroyOnLoad(root);
  root->transform()->SetLocalPosition(dreeve::Vector3(0.f));
  uiRoot = root->transform();
}

template <class View>
View* UIService::Cached(const ViewMap<View>& map, std::type_index type) {
  auto it = map.find(type);
  // A type never stored and a handle whose view was destroyed both give null, and callers treat
  // them alike.
  return it != map.end() ? it->second.Get() : nullptr;
}

dreeve::Task<UIScreen*> UIService::ShowScreenAsync(UIViewType type) {
  co_await dreeve::BindTo(lifetime);
  if (UIScreen* active = activeScreen.Get(); active != nullptr && std::type_index(typeid(*active)) == type.type)
    co_return active;
  UIScreen* screen = Cached(createdScreens, type.type);
  if (screen == nullptr) {
    screen = co_await factory.CreateScreenAsync(type, uiRoot.Get());
    if (screen == nullptr) co_return nullptr;
    // A view cached under a destroyed handle (its root went) is replaced.
    if (Cached(createdScreens, type.type) != nullptr)
      throw std::invalid_argument("The screen " + std::string(type.name) + " was already created");
    createdScreens[type.type] = screen;
  }
  // The active screen is read again here because another show may have changed it during the wait.
  if (UIScreen* active = activeScreen.Get()) active->Hide();
  activeScreen = screen;
  screen->Show();
  co_return screen;
}

dreeve::Task<> UIService::HideScreenAsync(UIViewType type) {
  if (UIScreen* active = activeScreen.Get(); active != nullptr && std::type_index(typeid(*active)) == type.type) {
    active->Hide();
    activeScreen = nullptr;
  }
  return dreeve::CompletedTask();
}

dreeve::Task<UIPopup*> UIService::ShowPopupAsync(UIViewType type) {
  co_await dreeve::BindTo(lifetime);
  if (UIPopup* open = Cached(activePopups, type.type)) co_return open;
  UIPopup* popup = Cached(createdPopups, type.type);
  if (popup == nullptr) {
    popup = co_await factory.CreatePopupAsync(type, uiRoot.Get());
    if (popup == nullptr) co_return nullptr;
    if (Cached(createdPopups, type.type) != nullptr)
      throw std::invalid_argument("The popup " + std::string(type.name) + " was already created");
    createdPopups[type.type] = popup;
  }
  popup->Show();
  activePopups[type.type] = popup;
  co_return popup;
}

dreeve::Task<> UIService::HidePopupAsync(UIViewType type) {
  // An entry whose popup was destroyed has nothing to hide but is still erased.
  if (activePopups.contains(type.type)) {
    if (UIPopup* popup = Cached(activePopups, type.type)) popup->Hide();
    activePopups.erase(type.type);
  }
  return dreeve::CompletedTask();
}

void UIService::Dispose() {
  if (dreeve::Transform* root = uiRoot.Get()) dreeve::Destroy(root->gameObject());
  uiRoot = nullptr;
}

}  // namespace Foundation
