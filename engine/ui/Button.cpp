#include "engine/ui/Button.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace dreeve {
namespace {

template <class F>
void GuardedListener(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Button] a click listener failed: ") + e.what());
  } catch (...) {
    Log::Error("[Button] a click listener failed with an unknown exception");
  }
}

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
  GuardedListener([&] { authoredOnClick_.Invoke(); });
  if (self) GuardedListener([&] { onClick_.Raise(); });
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
