#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/OperationCanceledException.h"

namespace dreeve {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

class PromiseBase {
 public:
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  TaskStatus status = TaskStatus::Pending;
  bool detached = false;  // no Task object owns the frame any more; it frees itself at the end
  bool observed = false;  // somebody read the result or failure
  bool bound = false;
  LifetimeToken boundTo;  // an engine object's id or a plain owner's token: one check for both

  /// True when the routine is bound to an owner that no longer exists.
  bool BoundTargetGone() const { return bound && !boundTo.IsAlive(); }

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.detached) {
        p.ReportIfUnobserved();
        h.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept;
  /// Logs a failure nobody observed as an unhandled error (cancellations are not logged).
  void ReportIfUnobserved() noexcept;
};

/// Common part of the platform's awaitables: remembers the waiting routine's promise so that a
/// resumption after its bound owner died, a cancellation or a failure surfaces in `await_resume`.
struct AwaiterBase {
  PromiseBase* waiter = nullptr;
  bool canceled = false;
  std::exception_ptr error;

  template <class P>
  void Capture(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>) waiter = &h.promise();
  }
  void CheckResume() const {
    if (waiter != nullptr && waiter->BoundTargetGone())
      throw OperationCanceledException{"The routine's owner was destroyed."};
    if (canceled) throw OperationCanceledException{};
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
class Promise : public PromiseBase {
 public:
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
    status = TaskStatus::Succeeded;
  }
  std::optional<T> value;
};

template <>
class Promise<void> : public PromiseBase {
 public:
  Task<void> get_return_object();
  void return_void() { status = TaskStatus::Succeeded; }
};

}  // namespace detail

/// An asynchronous routine on the frame loop. It starts at once and runs synchronously until its
/// first wait that is not finished; awaiting a finished task continues synchronously; a failure
/// travels to the awaiter. Dropping a Task (or calling `Forget`) lets the routine go on by
/// itself; a failure nobody awaits is logged as an unhandled error.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool IsCompleted() const { return !h_ || h_.done(); }
  TaskStatus Status() const { return h_ ? h_.promise().status : TaskStatus::Succeeded; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  /// Lets the routine run on by itself; its failure, if any, is logged as an unhandled error.
  void Forget() { Release(); }

  /// The result of a completed task; rethrows its failure. Only for completed tasks.
  decltype(auto) GetResult() {
    auto& p = h_.promise();
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return (*p.value);
  }

  struct Awaiter : detail::AwaiterBase {
    Handle h;
    bool await_ready() const noexcept { return !h || h.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> waiting) {
      Capture(waiting);
      h.promise().continuation = waiting;
    }
    T await_resume() {
      CheckResume();
      if (!h) {
        if constexpr (std::is_void_v<T>) {
          return;
        } else {
          throw std::logic_error("Awaiting an empty task");
        }
      }
      auto& p = h.promise();
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return *p.value;
    }
  };
  Awaiter operator co_await() const noexcept {
    Awaiter a;
    a.h = h_;
    return a;
  }

 private:
  void Release() {
    if (!h_) return;
    auto& p = h_.promise();
    if (h_.done()) {
      p.ReportIfUnobserved();
      h_.destroy();
    } else {
      p.detached = true;
    }
    h_ = {};
  }

  Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

/// Awaitable that binds the awaiting routine to the life of its owner: an engine object
/// (`BindTo(this)` in a component), a plain owner's `Lifetime` (`BindTo(lifetime)` in a service or
/// a state, engine/core/Lifetime.h), or a token of either. From then on, whenever the routine
/// resumes after the owner died it ends at once as Canceled (an `OperationCanceledException`, so
/// it is not Faulted and nothing is logged) without running on; a wait of the scheduler ends at its
/// next check (the update step; the end of the frame for `EndOfFrame`) without its predicate being
/// asked again. The cancellation travels to an awaiting routine like any other.
///
/// Bind as the routine's first statement, while the owner surely lives: the owner is read only
/// then, and nothing of the routine runs on after its death. Locals of the frame are destroyed as
/// the cancellation unwinds, so a local whose destructor reaches the owner is a fault. Binding
/// again replaces the earlier binding. Binding to a null object or a dead owner ends the routine
/// at once. Does not suspend.
struct BindTo {
  explicit BindTo(const Object* object) : token(object != nullptr ? object->Id() : LifetimeToken{}) {}
  explicit BindTo(const Lifetime& lifetime) : token(lifetime.Token()) {}
  explicit BindTo(LifetimeToken token) : token(token) {}
  LifetimeToken token;
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) noexcept {
    if constexpr (std::is_base_of_v<detail::PromiseBase, P>) {
      h.promise().bound = true;
      h.promise().boundTo = token;
    }
    return false;  // do not suspend
  }
  void await_resume() const {
    if (!token.IsAlive()) throw OperationCanceledException{"The routine's owner was destroyed."};
  }
};

/// A task that is already complete.
inline Task<> CompletedTask() {
  co_return;
}
template <class T>
Task<T> FromResult(T value) {
  co_return value;
}

}  // namespace dreeve
