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
  ObjectId boundTo;

  /// True when the routine is bound to an object that no longer exists.
  bool BoundTargetGone() const { return bound && !Object::IsAlive(boundTo); }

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
/// resumption after its bound object died, a cancellation or a failure surfaces in `await_resume`.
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
      throw OperationCanceledException{"The routine's object was destroyed."};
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

/// Awaitable that binds the awaiting routine to `object`: from then on, when the routine
/// resumes after the object was destroyed it ends at once (as Canceled) without running on.
struct BindTo {
  explicit BindTo(const Object* object) : id(object != nullptr ? object->Id() : ObjectId{}) {}
  ObjectId id;
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) noexcept {
    if constexpr (std::is_base_of_v<detail::PromiseBase, P>) {
      h.promise().bound = true;
      h.promise().boundTo = id;
    }
    return false;  // do not suspend
  }
  void await_resume() const {
    if (!Object::IsAlive(id)) throw OperationCanceledException{"The routine's object was destroyed."};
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
