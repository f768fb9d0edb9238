#pragma once

namespace TolvarSDK::GameStateMachine::Interfaces {

/// Common contract of every top-level game state: the machine calls `Exit` when it leaves it.
/// States are made once and owned by the machine's configuration for the whole run.
class IBaseState {
 public:
  virtual ~IBaseState() = default;
  /// Called when another state (or this one again) is entered. An exception reaches the caller of
  /// `Enter` and leaves this state recorded as active.
  virtual void Exit() = 0;
};

}  // namespace TolvarSDK::GameStateMachine::Interfaces
