#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace dreeve {

/// One authored call of an event: a target object or component, a registered method name and the
/// bound call (with its constant argument, if any, already read from content).
struct AuthoredCall {
  Ref<Object> target;
  std::string method;
  std::function<void(Object&)> invoke;
};

/// An event whose calls are authored in content, written as a list of calls:
///
///     "onTileOpened": [
///       {"target": {"ref": "Clouds#CloudGroup"}, "method": "Hide"},
///       {"target": {"ref": "Fence"}, "method": "SetActive", "arg": false}
///     ]
///
/// Each call names a target inside the same template or scene, a method registered by name on the
/// target's type (`TypeBuilder::Method`) and at most one constant argument. `Args` are the values
/// the raising code passes; authored calls do not receive them, code listeners do.
///
/// `Invoke` runs the authored calls in order (a call whose target is gone is skipped), then the
/// code listeners in subscription order. Not copyable; lives as a component or asset field.
template <class... Args>
class AuthoredEvent {
 public:
  AuthoredEvent() = default;
  AuthoredEvent(const AuthoredEvent&) = delete;
  AuthoredEvent& operator=(const AuthoredEvent&) = delete;

  void Invoke(Args... args) {
    auto calls = calls_;  // a call may change the event
    for (auto& call : calls)
      if (Object* target = call.target.Get()) call.invoke(*target);
    listeners_.Raise(args...);
  }

  /// A code listener; it stays subscribed while the returned token lives.
  [[nodiscard]] Subscription AddListener(std::function<void(Args...)> listener) {
    return listeners_.Subscribe(std::move(listener));
  }

  /// Authored calls in order (for tools and tests).
  const std::vector<AuthoredCall>& Calls() const { return calls_; }
  /// Appends an authored call (the content loader does this).
  void AddCall(AuthoredCall call) { calls_.push_back(std::move(call)); }
  /// Sets the target of the authored call at `index` (the loader does this once references resolve).
  void SetCallTarget(std::size_t index, Object* target) {
    if (index < calls_.size()) calls_[index].target = target;
  }
  void ClearCalls() { calls_.clear(); }
  bool HasListeners() const { return !calls_.empty() || listeners_.HasSubscribers(); }

 private:
  std::vector<AuthoredCall> calls_;
  Event<Args...> listeners_;
};

}  // namespace dreeve
