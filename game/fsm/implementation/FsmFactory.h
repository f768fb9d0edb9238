#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "game/fsm/implementation/StateAsset.h"
#include "game/fsm/interfaces/IStateMachineFactory.h"

namespace TolvarGames::Velmora::Core::Implementation {

/// Builds machines from the graph reachable from a root state. Each machine gets its own copy of
/// every reachable state (once each, however many paths lead to it) and of every decision slot's
/// decision (two slots naming one decision get two copies); actions stay shared. States the root
/// cannot reach are not copied.
class FsmFactory final : public Interfaces::IStateMachineFactory {
 public:
  explicit FsmFactory(dreeve::Ref<StateAsset> rootState) : rootState(rootState) {}

  /// A new machine with no current state yet. Throws `FsmGraphError`, naming the state, the
  /// transition and the slot, when the root is missing, a reachable transition has no target or a
  /// slot no decision; no copy is left behind then.
  std::unique_ptr<Interfaces::IStateMachine> Create() override;

 private:
  dreeve::Ref<StateAsset> rootState;
};

}  // namespace TolvarGames::Velmora::Core::Implementation
