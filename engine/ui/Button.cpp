#include "engine/ui/Button.h"

#include <string_view>
#include <utility>

#include "engine/core/LoggedCall.h"

namespace dreeve {
namespace {

constexpr std::string_view kListenerFailed = "[Button] a click listener failed";

}  // namespace

bool Button::CanClick() const {
  return interactable_ && isActiveAndEnabled() && !IsDestroying();
}

bool Button::Click() {
  if (!CanClick()) return false;
  ++clickCount_;
  // Taken before the listeners run: a wait begun inside this click waits for the next one.
  std::optional<CompletionSource<>> waiting = std::exchange(nextClick_, std::nullopt);
  const Ref<Button> self(this);
  // A failing listener is the game's fault, not the click's: log it and finish the click, so that
  // the waiting routines still resume and the caller (the input script, the frame) goes on.
  LoggedCall([&] { authoredOnClick_.Invoke(); }, kListenerFailed);
  if (self) LoggedCall([&] { onClick_.Raise(); }, kListenerFailed);
  if (waiting) waiting->TrySetResult();
  return true;
}

Task<> Button::NextClick() {
  if (!nextClick_) nextClick_.emplace();
  return nextClick_->AsTask();
}

void Button::OnDestroy() {
  // Routines still waiting end as Canceled rather than hanging on a button that is gone.
  if (nextClick_) nextClick_->TrySetCanceled();
  nextClick_.reset();
}

}  // namespace dreeve
