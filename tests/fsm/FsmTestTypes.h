#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/fsm/components/FsmAgent.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/fsm/components/FsmStarter.h"
#include "game/fsm/implementation/ActionsState.h"
#include "game/fsm/implementation/DecisionAsset.h"
#include "game/fsm/implementation/StateAsset.h"

namespace TolvarGames::Velmora::test {

using Core::Components::FsmAgent;

/// A state that writes "<verb> <label>" to a journal the test owns, and counts its own updates
/// (per-agent data: every machine has its own copy).
class JournalState final : public Core::Implementation::CopyableState<JournalState> {
 public:
  std::string label;
  std::vector<std::string>* journal = nullptr;
  int updates = 0;

  void DrawGizmos(FsmAgent&) override {}

 protected:
  void OnEnter(FsmAgent&) override { Write("enter"); }
  void OnUpdate(FsmAgent&, float) override {
    ++updates;
    Write("update");
  }
  void OnExit(FsmAgent&) override { Write("exit"); }

 private:
  void Write(const char* verb) {
    if (journal != nullptr) journal->push_back(std::string(verb) + " " + label);
  }
};

/// A decision with a fixed answer that counts how often it is started and asked (per copy).
class FixedDecision final : public Core::Implementation::Decision::CopyableDecision<FixedDecision> {
 public:
  bool answer = true;
  int started = 0;
  int asked = 0;
  /// Counts every ask of every copy (owned by the test).
  int* allAsks = nullptr;

  void StartDecide(FsmAgent&) override { ++started; }
  bool Decide(FsmAgent&, float) override {
    ++asked;
    if (allAsks != nullptr) ++*allAsks;
    return answer;
  }
};

/// An action that counts its runs and the delta times it was given (shared by every machine).
class CountingAction final : public Core::Implementation::ActionsState::FsmAction {
 public:
  int runs = 0;
  std::vector<float> deltaTimes;
  void Execute(FsmAgent&, float deltaTime) override {
    ++runs;
    deltaTimes.push_back(deltaTime);
  }
  void DrawGizmos(FsmAgent&) override {}
};

/// An action that starts its agent's machine again from inside a tick.
class RestartFromInsideAction final : public Core::Implementation::ActionsState::FsmAction {
 public:
  void Execute(FsmAgent& agent, float) override {
    if (auto* starter = agent.GetComponent<Core::Components::FsmStarter>()) starter->StartFsm();
  }
  void DrawGizmos(FsmAgent&) override {}
};

}  // namespace TolvarGames::Velmora::test
