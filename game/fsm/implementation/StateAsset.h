#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "game/fsm/implementation/StateTransition.h"
#include "game/fsm/interfaces/IState.h"

namespace TolvarGames::Velmora::Core::Implementation {

/// Base of the state data assets: a state and its ordered transitions. Entering, ticking, leaving
/// and the transition test are fixed here; subclasses fill in `OnEnter`, `OnUpdate`, `OnExit`.
/// Every machine runs its own copy of each state it can reach (see `FsmFactory`), so a subclass
/// may keep per-agent data in its fields. Concrete states derive `CopyableState<Their>`.
class StateAsset : public dreeve::Asset, public Interfaces::IState {
 public:
  /// The transitions, tried in order.
  std::vector<StateTransition> transitions;

  /// The asset's name (its catalog key); a copy keeps the name of the state it was made from.
  const std::string& Name() const final { return copiedName_.empty() ? Key() : copiedName_; }
  /// `StartTransition` of every transition in order, then `OnEnter`.
  void Enter(Components::FsmAgent& agent) final;
  /// `OnUpdate`.
  void Execute(Components::FsmAgent& agent, float deltaTime) final;
  /// `OnExit`.
  void Exit(Components::FsmAgent& agent) final;
  /// The first transition that passes sets `state` to its target and answers true; the later ones
  /// are not asked. None: `state` null, false.
  bool ExecuteTransitions(Components::FsmAgent& agent, float deltaTime, Interfaces::IState*& state) final;

  /// The transitions in order.
  std::vector<StateTransition>::const_iterator begin() const { return transitions.begin(); }
  std::vector<StateTransition>::const_iterator end() const { return transitions.end(); }

  /// The per-type copy: a new state with a copy of every field of this one (its transitions and
  /// their slots included, still naming the same targets and decisions), owned by the caller.
  virtual std::unique_ptr<StateAsset> MakeClone() const = 0;

 protected:
  StateAsset() = default;
  /// A copy is a new engine object with the fields of `other`; it belongs to no catalog.
  StateAsset(const StateAsset& other)
      : dreeve::Asset(), Interfaces::IState(other), transitions(other.transitions), copiedName_(other.Name()) {}

  virtual void OnEnter(Components::FsmAgent& agent) = 0;
  virtual void OnUpdate(Components::FsmAgent& agent, float deltaTime) = 0;
  virtual void OnExit(Components::FsmAgent& agent) = 0;

 private:
  std::string copiedName_;
};

/// Gives a concrete state its per-type copy through its copy constructor:
/// `class IdleState final : public CopyableState<IdleState> { ... };`.
template <class Derived, class Base = StateAsset>
class CopyableState : public Base {
 public:
  std::unique_ptr<StateAsset> MakeClone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace TolvarGames::Velmora::Core::Implementation
