#pragma once

#include <concepts>
#include <typeindex>
#include <typeinfo>

#include "game/foundation/state_machine/IPayloadState.h"
#include "game/foundation/state_machine/IState.h"

namespace TolvarSDK::GameStateMachine::Interfaces {

/// Switches the program between its top-level states. One state is active at a time; entering a
/// state exits the active one (even when it is the same), looks the new one up by its exact type
/// and enters it. Main thread only.
///
/// The templated calls forward to one virtual core (`EnterState`), since C++ has no virtual member
/// templates; implementers override the core only.
class IGameStateMachine {
 public:
  virtual ~IGameStateMachine() = default;

  /// Exits the active state, then enters the state registered under exactly `TState`. An
  /// unregistered type throws `std::out_of_range` after the old state's `Exit` ran.
  template <class TState>
  requires std::derived_from<TState, IState>
  void Enter() { EnterState(typeid(TState), &EnterPlain<TState>, nullptr); }

  /// Same, passing `payload` (by value) to the state's `IPayloadState<TPayload>::Enter`.
  template <class TState, class TPayload>
  requires std::derived_from<TState, IPayloadState<TPayload>>
  void Enter(TPayload payload) { EnterState(typeid(TState), &EnterWithPayload<TState, TPayload>, &payload); }

 protected:
  /// Calls the right `Enter` on the state found; `payload` points at the caller's payload copy
  /// (null for payload-less states) and is valid for the call only.
  using EnterFunction = void (*)(IBaseState& state, void* payload);

  /// Exits the active state, finds the state of `type`, records it as active, then calls `enter`
  /// on it with `payload`.
  virtual void EnterState(std::type_index type, EnterFunction enter, void* payload) = 0;

 private:
  template <class TState>
  static void EnterPlain(IBaseState& state, void*) {
    dynamic_cast<TState&>(state).Enter();
  }
  template <class TState, class TPayload>
  static void EnterWithPayload(IBaseState& state, void* payload) {
    static_cast<IPayloadState<TPayload>&>(dynamic_cast<TState&>(state)).Enter(*static_cast<TPayload*>(payload));
  }
};

}  // namespace TolvarSDK::GameStateMachine::Interfaces
