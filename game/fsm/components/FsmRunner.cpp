/*
 * Drives one state machine from the component's frame callback. `Awake` settles the agent, `Run`
 * swaps a machine in and enters its root, and `Update` ticks it. `ticking_` links the last two:
 * through it `Run` notices that it was called from inside a tick.
 */
#include "game/fsm/components/FsmRunner.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TolvarGames::Velmora::Core::Components {

void FsmRunner::Awake() {
  if (!myAgent) myAgent = GetComponent<FsmAgent>();
}

void FsmRunner::Run(std::unique_ptr<Interfaces::IStateMachine> stateMachine) {
  if (stateMachine_ != nullptr && stateMachine_.get() == ticking_) {
    // The machine that is ticking now must outlive its own tick.
    replacedWhileTicking_ = std::move(stateMachine_);
  }
  stateMachine_ = std::move(stateMachine);
  failureLogged_ = false;
  if (stateMachine_ == nullptr) return;
  if (FsmAgent* agent = myAgent.Get()) stateMachine_->Restart(*agent);
}

Interfaces::IState* FsmRunner::CurrentState() const {
  return stateMachine_ != nullptr ? stateMachine_->CurrentState() : nullptr;
}

void FsmRunner::Update() {
  FsmAgent* agent = myAgent.Get();
  if (stateMachine_ == nullptr || agent == nullptr) return;
  // Kept apart from `stateMachine_`, which a state can change by calling `Run` during the tick.
  Interfaces::IStateMachine* machine = stateMachine_.get();
  ticking_ = machine;
  try {
    machine->Update(*agent, dreeve::Time::deltaTime());
  } catch (const std::exception& error) {
    // The same failure would come back every frame; once is enough to find it.
    if (!failureLogged_ && machine == stateMachine_.get()) {
      failureLogged_ = true;
      dreeve::Log::Error(std::string("[Fsm] the state machine's tick failed: ") + error.what(), this);
    }
  }
  ticking_ = nullptr;
  replacedWhileTicking_.reset();
}

}  // namespace TolvarGames::Velmora::Core::Components
