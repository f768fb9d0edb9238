#pragma once

#include <concepts>
#include <string_view>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace dreeve {
class TypeRegistry;
}

namespace Foundation {

/// Base of the game's views (screens and popups). A view's object carries a canvas (added when
/// the view awakes without one). Views are made from the template keyed by their class name:
/// every concrete view class declares it as `static constexpr std::string_view CLASS_NAME`.
///
/// Injected through `Construct` (it carries `IInjectable`). Content type "BaseUIUnit" (a base that
/// view types take with `Base<BaseUIUnit>()`): fields "onShown", "onHidden"; methods "Show", "Hide".
class BaseUIUnit : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  /// Authored events raised after the view was shown or hidden.
  dreeve::AuthoredEvent<> onShown;
  dreeve::AuthoredEvent<> onHidden;

  /// The injection method: receives the command runner (which outlives every view).
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner& commandRunner);

  /// True while the view's own object is active.
  bool IsShowing() const;
  /// Activates the view's object, then raises `onShown`.
  virtual void Show();
  /// Deactivates the view's object, then raises `onHidden`.
  virtual void Hide();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;

  /// For subclasses; null until injected.
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
};

/// A view class that can be made from its template.
template <class T>
concept UIView = std::derived_from<T, BaseUIUnit> && requires {
  { T::CLASS_NAME } -> std::convertible_to<std::string_view>;
};

}  // namespace Foundation
