#pragma once

#include <optional>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"

namespace dreeve {

class TypeRegistry;

/// A clickable UI button. Headless, clicks come from the program's input script (by UI path) and
/// from tests, through `Click`. A click runs the calls authored in content ("onClick") first, then
/// the code listeners of `onClick()`.
class Button final : public Component {
 public:
  /// Raised on each accepted click. Subscribers keep the `Subscription`; `onClick().Clear()`
  /// removes every code listener (the authored calls stay).
  Event<>& onClick() { return onClick_; }

  /// A button that is not interactable refuses clicks. True by default.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }

  /// The calls authored in content, run before the code listeners.
  AuthoredEvent<>& authoredOnClick() { return authoredOnClick_; }

  /// True when a click would be accepted now: interactable, enabled, and its object active in the
  /// hierarchy, and not being destroyed.
  bool CanClick() const;

  /// Clicks the button: when `CanClick`, raises `onClick` and then resumes the routines waiting in
  /// `NextClick` (those that began waiting before this click), and returns true. Otherwise does
  /// nothing and returns false.
  bool Click();

  /// Completes on the first accepted click after this call; clicks before it do not count, nor
  /// does the click during which it is called. Ends as Canceled (`OperationCanceledException`)
  /// when the button is destroyed first.
  Task<> NextClick();

  /// Number of accepted clicks so far (for tests and status lines).
  int ClickCount() const { return clickCount_; }

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnDestroy() override;

 private:
  Event<> onClick_;
  AuthoredEvent<> authoredOnClick_;
  bool interactable_ = true;
  int clickCount_ = 0;
  std::optional<CompletionSource<>> nextClick_;
};

}  // namespace dreeve
