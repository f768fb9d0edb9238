#include "engine/ui/Button.h"

#include <utility>

namespace dreeve {

bool Button::CanClick() const {
  return interactable_ && isActiveAndEnabled() && !IsDestroying();
}

bool Button::Click() {
  if (!CanClick()) return false;
  ++clickCount_;
  // Taken before the listeners run: a wait begun inside this click waits for the next one.
  std::optional<CompletionSource<>> waiting = std::exchange(nextClick_, std::nullopt);
  const Ref<Button> self(this);
  authoredOnClick_.Invoke();
  if (self) onClick_.Raise();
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
