#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/tasks/Task.h"

namespace dreeve {

namespace detail {
struct CancellationState {
  bool canceled = false;
  Event<> onCanceled;
};
}  // namespace detail

/// Read side of a cancellation: waits given a token end as Canceled once it is cancelled
/// (at the next update step at the latest). A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}

  static CancellationToken None() { return {}; }
  bool IsCancellationRequested() const { return state_ && state_->canceled; }
  bool CanBeCanceled() const { return static_cast<bool>(state_); }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException{};
  }
  /// Calls `fn` when the token is cancelled (at once if it already is).
  [[nodiscard]] Subscription Register(std::function<void()> fn) const {
    if (!state_) return {};
    if (state_->canceled) {
      fn();
      return {};
    }
    return state_->onCanceled.Subscribe(std::move(fn));
  }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

/// Owner side of a cancellation.
class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->canceled; }
  void Cancel() {
    if (state_->canceled) return;
    state_->canceled = true;
    state_->onCanceled.Raise();
  }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace dreeve
