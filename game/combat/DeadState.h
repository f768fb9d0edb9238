#pragma once

#include "game/fsm/implementation/StateAsset.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// A dead enemy: on entering, its walk is stopped; nothing else.
class DeadState final : public TolvarGames::Velmora::Core::Implementation::CopyableState<DeadState> {
 public:
  void DrawGizmos(TolvarGames::Velmora::Core::Components::FsmAgent&) override {}

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void OnEnter(TolvarGames::Velmora::Core::Components::FsmAgent& agent) override;
  void OnUpdate(TolvarGames::Velmora::Core::Components::FsmAgent&, float) override {}
  void OnExit(TolvarGames::Velmora::Core::Components::FsmAgent&) override {}
};

}  // namespace Combat
