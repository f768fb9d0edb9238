/*
 * Lets ordinary code finish a wait that routines are suspended on. The source and its awaiters
 * share one reference-counted state: awaiting a pending source adds the routine to the waiters,
 * and the first successful TrySet call stores the outcome and resumes them in the order they began
 * to wait. Later TrySet calls return false and change nothing. Each woken routine then takes the
 * value or the exception from the shared state.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/tasks/Task.h"

namespace dreeve {

namespace detail {
template <class T>
struct CompletionState {
  TaskStatus status = TaskStatus::Pending;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  struct Waiter {
    std::coroutine_handle<> handle;
    AwaiterBase* awaiter;
  };
  std::vector<Waiter> waiters;

  // The list is moved out first because a resumed routine runs code of its own. The status is
  // already final here, so a routine that awaits again passes await_ready and does not join the
  // waiters.
  void ResumeAll() {
    auto list = std::move(waiters);
    waiters.clear();
    for (auto& w : list) {
      // The awaiter lives in the waiting routine's frame, which may be gone once resume returns,
      // so it is written before.
      if (status == TaskStatus::Canceled) w.awaiter->canceled = true;
      if (status == TaskStatus::Faulted) w.awaiter->error = error;
      w.handle.resume();
    }
  }
};
}  // namespace detail

/// A result that someone sets later (a button click, a callback). Any number of routines may
/// await it; they resume synchronously inside the call that completes it. Destroying the source
/// while routines still wait cancels them. Move-only.
template <class T = void>
class CompletionSource {
 public:
  using State = detail::CompletionState<T>;

  CompletionSource() : state_(std::make_shared<State>()) {}
  CompletionSource(CompletionSource&&) noexcept = default;
  CompletionSource& operator=(CompletionSource&& o) noexcept {
    if (this != &o) {
      if (state_) TrySetCanceled();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  ~CompletionSource() {
    // A moved-from source has no state and nothing to cancel.
    if (state_) TrySetCanceled();
  }

  TaskStatus Status() const { return state_->status; }
  bool IsCompleted() const { return state_->status != TaskStatus::Pending; }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    if (IsCompleted()) return false;
    state_->value.emplace(std::move(value));
    state_->status = TaskStatus::Succeeded;
    // Keep returns a copy that lives to the end of this statement, so the state outlasts the
    // resumptions even if a routine destroys this source.
    Keep(state_)->ResumeAll();
    return true;
  }
  template <class U = T>
    requires(std::is_void_v<U>)
  bool TrySetResult() {
    if (IsCompleted()) return false;
    state_->status = TaskStatus::Succeeded;
    Keep(state_)->ResumeAll();
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    if (IsCompleted()) return false;
    state_->error = std::move(e);
    state_->status = TaskStatus::Faulted;
    Keep(state_)->ResumeAll();
    return true;
  }
  bool TrySetCanceled() {
    if (IsCompleted()) return false;
    state_->status = TaskStatus::Canceled;
    Keep(state_)->ResumeAll();
    return true;
  }

  struct Awaiter : detail::AwaiterBase {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->status != TaskStatus::Pending; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      Capture(h);
      state->waiters.push_back({h, this});
    }
    T await_resume() {
      CheckResume();
      // A routine that awaited after completion was not touched by ResumeAll, so the outcome is
      // read from the state.
      if (state->status == TaskStatus::Canceled) throw OperationCanceledException{};
      if (state->status == TaskStatus::Faulted) std::rethrow_exception(state->error);
      // Copies the value, since other routines may still read it.
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  /// Awaitable for the result; valid after the source is gone.
  Awaiter operator co_await() const {
    Awaiter a;
    a.state = state_;
    return a;
  }
  /// The result as a task of its own.
  Task<T> AsTask() const { return Wait(state_); }

 private:
  static std::shared_ptr<State> Keep(const std::shared_ptr<State>& s) { return s; }
  // Takes the state by value, so the task's frame keeps it alive.
  static Task<T> Wait(std::shared_ptr<State> s) {
    Awaiter a;
    a.state = std::move(s);
    if constexpr (std::is_void_v<T>) {
      co_await a;
    } else {
      co_return co_await a;
    }
  }
  std::shared_ptr<State> state_;
};

}  // namespace dreeve
