/*
 * Copies a state graph into a new machine in two passes. The first clones each reachable state and
 * records source and copy in a table; the second uses that table to point the transitions at the
 * copies and gives each slot its own decision. `GraphCopies` owns the clones throughout, so an
 * exception in either pass frees what was made so far.
 */
#include "game/fsm/implementation/FsmFactory.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/fsm/implementation/FsmGraphError.h"
#include "game/fsm/implementation/GraphCopies.h"
#include "game/fsm/implementation/StateMachine.h"

namespace TolvarGames::Velmora::Core::Implementation {
namespace {

/// Authored (or earlier machine's) state and its copy for the new machine, in the order found.
using CopyTable = std::vector<std::pair<const StateAsset*, StateAsset*>>;

StateAsset* CopyOf(const CopyTable& table, const StateAsset* source) {
  for (const auto& [from, copy] : table)
    if (from == source) return copy;
  return nullptr;
}

std::string TransitionName(const StateAsset& state, std::size_t index) {
  return "transition " + std::to_string(index) + " of state '" + state.Name() + "'";
}

/// Breadth first from the root: each state found is copied once, and the targets of the copy's
/// transitions are queued in order.
CopyTable MakeStateCopies(StateAsset& root, GraphCopies& copies) {
  CopyTable table;
  std::deque<const StateAsset*> queue{&root};
  while (!queue.empty()) {
    const StateAsset* state = queue.front();
    queue.pop_front();
    // A state can be queued more than once before it is copied. With A to B, A to C and B to C, C
    // is queued twice and its second turn ends here, which also ends cycles.
    if (CopyOf(table, state) != nullptr) continue;
    std::unique_ptr<StateAsset> copy = state->MakeClone();
    for (std::size_t i = 0; i < copy->transitions.size(); ++i) {
      // A fresh clone still names the source graph's targets, so the walk stays among the sources.
      const StateAsset* target = copy->transitions[i].To();
      if (target == nullptr) throw FsmGraphError("[Fsm] " + TransitionName(*state, i) + " has no target state");
      queue.push_back(target);
    }
    table.emplace_back(state, copy.get());
    copies.states.push_back(std::move(copy));
  }
  return table;
}

// Needs the finished table: in a cycle from A to B and back, B has no copy yet when A is cloned.
void FillTransitionWithCopies(const CopyTable& table, GraphCopies& copies) {
  for (const auto& [source, copy] : table) {
    for (std::size_t i = 0; i < copy->transitions.size(); ++i) {
      StateTransition& transition = copy->transitions[i];
      // Each target was queued in the first pass, so the lookup finds its copy.
      transition.SetTo(CopyOf(table, transition.To()));
      transition.CopyDecisions(copies, TransitionName(*source, i));
    }
  }
}

}  // namespace

std::unique_ptr<Interfaces::IStateMachine> FsmFactory::Create() {
  StateAsset* root = rootState.Get();
  if (root == nullptr) throw FsmGraphError("[Fsm] there is no root state to build a machine from");
  GraphCopies copies;
  const CopyTable table = MakeStateCopies(*root, copies);
  FillTransitionWithCopies(table, copies);
  // The root was first in the queue, so it is the first row.
  StateAsset* rootCopy = table.front().second;
  return std::make_unique<StateMachine>(StateMachine::ConstructionKey{}, rootCopy, std::move(copies));
}

}  // namespace TolvarGames::Velmora::Core::Implementation
