#pragma once

#include <concepts>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "game/foundation/state_machine/IBaseState.h"

namespace TolvarSDK::GameStateMachine::Implementation {

using Interfaces::IBaseState;

/// The states of a game state machine, each stored under its own run-time (most derived) type.
/// Owns the states; built once by the configuration factory and kept by the machine for the run.
class StateMachineConfiguration {
 public:
  StateMachineConfiguration() = default;
  StateMachineConfiguration(StateMachineConfiguration&&) noexcept = default;
  StateMachineConfiguration& operator=(StateMachineConfiguration&&) noexcept = default;

  /// Stores `state` under its run-time type, replacing (and destroying) an entry of the same type.
  /// Returns this configuration so that calls chain. A null state throws `std::invalid_argument`.
  template <class TState>
  requires std::derived_from<TState, IBaseState> StateMachineConfiguration& AddState(std::unique_ptr<TState> state) {
    return AddState(std::unique_ptr<IBaseState>(std::move(state)));
  }
  StateMachineConfiguration& AddState(std::unique_ptr<IBaseState> state);

  /// The state stored under exactly `TState`; `std::out_of_range` when there is none.
  template <class TState>
  requires std::derived_from<TState, IBaseState> TState& GetState() const {
    return dynamic_cast<TState&>(GetState(typeid(TState)));
  }
  /// The state stored under exactly `type`; `std::out_of_range` (naming the type) when none.
  /// The reference lives as long as the configuration holds the state.
  IBaseState& GetState(std::type_index type) const;

  std::size_t Count() const { return states.size(); }

 private:
  std::unordered_map<std::type_index, std::unique_ptr<IBaseState>> states;
};

}  // namespace TolvarSDK::GameStateMachine::Implementation
