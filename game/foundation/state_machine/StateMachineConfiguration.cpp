/*
 * Keeps states under their run-time type and finds them by exact type, naming the type readably
 * when a lookup fails.
 */
#include "game/foundation/state_machine/StateMachineConfiguration.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace TolvarSDK::GameStateMachine::Implementation {
namespace {

std::string ReadableName(std::type_index type) {
  int status = 0;
  // `__cxa_demangle` returns a buffer from `malloc`, so the pointer frees it with `std::free`; on
  // failure the raw name is used.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

StateMachineConfiguration& StateMachineConfiguration::AddState(std::unique_ptr<IBaseState> state) {
  if (!state) throw std::invalid_argument("StateMachineConfiguration.AddState: state is null");
  // `typeid` of the dereferenced object gives its most derived type, and it must be read before
  // the move below empties `state`.
  const std::type_index type(typeid(*state));
  states.insert_or_assign(type, std::move(state));
  return *this;
}

IBaseState& StateMachineConfiguration::GetState(std::type_index type) const {
  auto it = states.find(type);
  if (it == states.end())
    throw std::out_of_range("The given key '" + ReadableName(type) + "' was not present in the state configuration.");
  return *it->second;
}

}  // namespace TolvarSDK::GameStateMachine::Implementation
