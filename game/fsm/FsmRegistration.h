#pragma once

namespace dreeve {
class Registries;
}

namespace TolvarGames::Velmora {

/// Registers the state-machine library's content types: the records "StateTransition" and
/// "DecisionSlot", the bases "StateAsset", "DecisionAsset" and "FsmAction", the assets
/// "ActionsState", "ObjectInRangeDecision", "TimerDecision", "TrueDecision" and "DebugAction", and
/// the components "FsmAgent", "FsmRunner", "FsmStarter" and "FsmStateDrawer"; after the physics
/// it builds on. A transition without a target state, or a slot without a decision asset, is a
/// content error naming the file and the transition.
void RegisterFsm(dreeve::Registries& registries);

}  // namespace TolvarGames::Velmora
