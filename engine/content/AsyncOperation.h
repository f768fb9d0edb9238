#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/LoggedCall.h"
#include "engine/core/Object.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"

namespace dreeve {

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {

/// The untyped part of an operation, shared by its handles and the catalog's queue.
struct OperationCore {
  virtual ~OperationCore() = default;
  std::int64_t startFrame = 0;
  AsyncOperationStatus status = AsyncOperationStatus::None;
  bool done = false;
  float progress = 0;
  std::exception_ptr error;
  std::string errorMessage;
  /// Runs the load. Set by the catalog; cleared once run.
  std::function<void()> work;
  /// Ends a pending operation as cancelled (the catalog closing): awaiting routines end as Canceled.
  virtual void Cancel() = 0;
  /// Completes the operation now (runs `work`, then finishes): the blocking path.
  void RunNow() {
    if (done) return;
    auto w = std::move(work);
    work = nullptr;
    if (w) w();
  }
};

/// Results that are engine objects are held as handles, so a result read after the object was
/// destroyed or released is null instead of dangling.
template <class T>
struct ResultSlot {
  T value{};
  void Set(T v) { value = std::move(v); }
  T Get() const { return value; }
};
template <class U>
requires std::is_base_of_v<Object, U>
struct ResultSlot<U*> {
  Ref<U> value;
  void Set(U* v) { value = v; }
  U* Get() const { return value.Get(); }
};

template <class T>
struct OperationState : OperationCore {
  ResultSlot<T> result;
  CompletionSource<T> source;
  Event<> completed;

  void Succeed(T value) {
    if (done) return;
    result.Set(value);
    status = AsyncOperationStatus::Succeeded;
    progress = 1;
    done = true;
    Finish();
  }
  void Cancel() override {
    if (done) return;
    work = nullptr;
    done = true;
    status = AsyncOperationStatus::Failed;
    errorMessage = "The operation was canceled.";
    source.TrySetCanceled();
  }
  void Fail(std::exception_ptr e, std::string message) {
    if (done) return;
    error = e;
    errorMessage = std::move(message);
    status = AsyncOperationStatus::Failed;
    progress = 1;
    done = true;
    Finish();
  }

 private:
  void Finish() {
    // Awaiting routines resume first, inside this call; then the completion callbacks.
    if (status == AsyncOperationStatus::Succeeded) {
      if constexpr (std::is_void_v<T>) {
        source.TrySetResult();
      } else {
        source.TrySetResult(result.Get());
      }
    } else {
      source.TrySetException(error);
    }
    LoggedCall([this] { completed.Raise(); }, "[Content] A completion callback failed");
  }
};

}  // namespace detail

/// A handle to an asynchronous content operation (an asset load, a label load, an instantiation,
/// a scene load). Copies share the operation. An operation never completes in the frame that
/// started it: the catalog completes it at the update step of a later frame (after the catalog's
/// latency setting, 1 frame by default), or at once through `WaitForCompletion`.
///
/// On completion, routines awaiting it resume first (inside the completing call), then the
/// `OnCompleted` callbacks run. A failed operation carries the `ContentError` (awaiting rethrows
/// it) and its message; the catalog also logs it.
template <class T>
class AsyncOperation {
 public:
  using State = detail::OperationState<T>;

  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  /// False for a default-made handle.
  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return state_ && state_->done; }
  AsyncOperationStatus Status() const { return state_ ? state_->status : AsyncOperationStatus::None; }
  /// 0 until the load ran; scene loads report 0.9 once loaded and waiting for activation; 1 when done.
  float PercentComplete() const { return state_ ? state_->progress : 0.f; }
  /// The result once succeeded (objects: null if destroyed or released since); else empty.
  T Result() const { return state_ ? state_->result.Get() : T{}; }
  /// The failure of a failed operation, else null.
  std::exception_ptr OperationException() const { return state_ ? state_->error : nullptr; }
  const std::string& ErrorMessage() const {
    static const std::string none;
    return state_ ? state_->errorMessage : none;
  }

  /// Calls `callback` when the operation completes (at once, inside this call, when it is done
  /// already). The callback stays registered while the returned token lives.
  [[nodiscard]] Subscription OnCompleted(std::function<void(const AsyncOperation&)> callback) {
    if (IsDone()) {
      callback(*this);
      return {};
    }
    std::weak_ptr<State> weak = state_;
    return state_->completed.Subscribe([weak, callback = std::move(callback)] {
      if (auto s = weak.lock()) callback(AsyncOperation(s));
    });
  }

  /// Blocks until the operation is done (performs the remaining work now) and returns the result;
  /// on failure returns an empty result and leaves the status Failed. A scene load still
  /// activates at the end of the frame (use `ContentCatalog::LoadScene` to load one at once).
  /// Only for valid handles; `co_await` too.
  T WaitForCompletion() {
    if (!state_) return T{};
    state_->RunNow();
    return Result();
  }

  /// `co_await op` gives the result or rethrows the failure.
  auto operator co_await() const { return state_->source.operator co_await(); }
  /// The operation as a task.
  Task<T> ToTask() const { return state_->source.AsTask(); }

  std::shared_ptr<State> StateForCatalog() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace dreeve
