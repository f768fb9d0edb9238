/*
 * Turns a root state into a running machine: the factory copies the graph, then the runner on the
 * same object takes the result over and enters it. Building comes before `Run`, so a failed build
 * leaves the runner's machine untouched.
 */
#include "game/fsm/components/FsmStarter.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/fsm/implementation/FsmFactory.h"
#include "game/fsm/implementation/FsmGraphError.h"

namespace TolvarGames::Velmora::Core::Components {

void FsmStarter::Start() {
  if (autoStart) StartFsm();
}

void FsmStarter::StartFsm() {
  if (!rootState) {
    dreeve::Log::Error("There is no root state", gameObject());
    return;
  }
  FsmRunner* runner = GetComponent<FsmRunner>();
  std::unique_ptr<Interfaces::IStateMachine> machine;
  try {
    if (runner == nullptr) throw Implementation::FsmGraphError("[Fsm] FsmStarter needs an FsmRunner on its object");
    machine = Implementation::FsmFactory(rootState).Create();
  } catch (const Implementation::FsmGraphError& error) {
    // Every start of this starter would fail the same way.
    if (!failureLogged_) dreeve::Log::Error(error.what(), gameObject());
    failureLogged_ = true;
    return;
  }
  runner->Run(std::move(machine));
  // The machine has been moved away, so its root copy is read back through the runner; the cast
  // gives null when no state is current.
  rootState = dynamic_cast<Implementation::StateAsset*>(runner->CurrentState());
}

}  // namespace TolvarGames::Velmora::Core::Components
