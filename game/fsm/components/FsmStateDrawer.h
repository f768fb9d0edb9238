#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/fsm/components/FsmRunner.h"

namespace TolvarGames::Velmora::Core::Components {

/// Shows a runner's current state in the editor; it does nothing in the program.
class FsmStateDrawer final : public dreeve::Component {
 public:
  /// The runner to show (content field "runner"); the object's own runner when empty.
  dreeve::Ref<FsmRunner> runner;

 protected:
  void Awake() override {
    if (!runner) runner = GetComponent<FsmRunner>();
  }
};

}  // namespace TolvarGames::Velmora::Core::Components
