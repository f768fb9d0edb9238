#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fsm/implementation/StateAsset.h"

namespace TolvarGames::Velmora::Core::Components {

/// Builds its object's state machine from a root state and hands it to the `FsmRunner` on the
/// same object: at its first frame when `autoStart` is on, and whenever `StartFsm` is called.
class FsmStarter final : public dreeve::Component {
 public:
  /// Start the machine at the component's first frame.
  bool autoStart = true;
  /// The authored root; after a start, the root copy of the running machine (so that a second
  /// start copies the live graph, decision data included). Reads empty once that machine is gone.
  dreeve::Ref<Implementation::StateAsset> rootState;

  /// Builds a machine from `rootState` and runs it (entering its root), then keeps its current
  /// state as `rootState`. A missing root logs "There is no root state"; a graph that cannot be
  /// copied (see `FsmFactory`) or a missing runner logs its error once per starter. Either way no
  /// machine is run, the runner keeps what it had and the caller goes on.
  void StartFsm();

 protected:
  void Start() override;

 private:
  bool failureLogged_ = false;
};

}  // namespace TolvarGames::Velmora::Core::Components
