#pragma once

#include <memory>
#include <vector>

#include "game/fsm/implementation/DecisionAsset.h"

namespace TolvarGames::Velmora::Core::Implementation {

class StateAsset;

/// The states and decisions copied for one machine. It owns them: they are freed with it, and
/// every handle to them reads empty afterwards.
struct GraphCopies {
  GraphCopies();
  GraphCopies(GraphCopies&&) noexcept;
  GraphCopies& operator=(GraphCopies&&) noexcept;
  ~GraphCopies();

  std::vector<std::unique_ptr<StateAsset>> states;
  std::vector<std::unique_ptr<Decision::DecisionAsset>> decisions;
};

}  // namespace TolvarGames::Velmora::Core::Implementation
