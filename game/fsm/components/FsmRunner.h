#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fsm/components/FsmAgent.h"
#include "game/fsm/interfaces/IStateMachine.h"

namespace TolvarGames::Velmora::Core::Components {

/// Ticks one state machine per frame for the `FsmAgent` of its object, with the scaled frame
/// time. It owns the machine it runs (and so the machine's copies of states and decisions): a
/// machine is freed when `Run` replaces it or when the runner goes.
///
/// A tick that fails (a decision gone missing, a state that throws) leaves that tick where it
/// failed; the same state is ticked again next frame. The failure is logged once per machine.
class FsmRunner final : public dreeve::Component {
 public:
  /// The agent handed to the machine (content field "myAgent"); when empty, the `FsmAgent` of the
  /// runner's own object is taken at `Awake`.
  dreeve::Ref<FsmAgent> myAgent;

  /// Stores `stateMachine` (dropping a machine stored before without exiting its state) and
  /// restarts it, which enters its root at once. Without an agent the machine is stored but not
  /// entered. A machine replaced during its own tick is freed once that tick has ended.
  void Run(std::unique_ptr<Interfaces::IStateMachine> stateMachine);
  /// The stored machine's current state (for the current call), or null.
  Interfaces::IState* CurrentState() const;
  /// The stored machine (for the current call), or null.
  Interfaces::IStateMachine* Machine() const { return stateMachine_.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::unique_ptr<Interfaces::IStateMachine> stateMachine_;
  /// A machine replaced while it ticked; freed when its tick returns.
  std::unique_ptr<Interfaces::IStateMachine> replacedWhileTicking_;
  /// The machine whose tick runs now (only compared, never called), or null.
  const Interfaces::IStateMachine* ticking_ = nullptr;
  bool failureLogged_ = false;
};

}  // namespace TolvarGames::Velmora::Core::Components
