#pragma once

#include <stdexcept>
#include <string>

namespace TolvarGames::Velmora::Core::Implementation {

/// A graph that cannot be copied for a machine: a transition without a target state or a
/// decision slot without a decision asset. The message names the state, transition and slot.
class FsmGraphError : public std::runtime_error {
 public:
  explicit FsmGraphError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace TolvarGames::Velmora::Core::Implementation
