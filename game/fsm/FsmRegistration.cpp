/*
 * Tells the content system how to read state machines from data: the type names, the fields each
 * takes, the base each asset belongs to and the values that are refused. The two records come
 * first, then the bases, then the assets that name those bases, and last the components. Both
 * records carry a check that fails the load when a required reference is absent, so states,
 * transitions and decisions are joined before a machine runs.
 */
#include "game/fsm/FsmRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/fsm/basic/DebugAction.h"
#include "game/fsm/basic/ObjectInRangeDecision.h"
#include "game/fsm/basic/TimerDecision.h"
#include "game/fsm/basic/TrueDecision.h"
#include "game/fsm/components/FsmAgent.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/fsm/components/FsmStarter.h"
#include "game/fsm/components/FsmStateDrawer.h"
#include "game/fsm/implementation/ActionsState.h"
#include "game/fsm/implementation/DecisionSlot.h"
#include "game/fsm/implementation/StateAsset.h"
#include "game/fsm/implementation/StateTransition.h"

namespace TolvarGames::Velmora {

void RegisterFsm(dreeve::Registries& registries) {
  // When Begin refuses "Fsm", nothing below runs, not even the physics registration.
  if (!registries.Begin("Fsm")) return;
  // Physics goes first because the mask field of ObjectInRangeDecision has a physics type.
  dreeve::RegisterPhysics(registries);

  using namespace Core;
  using Implementation::StateAsset;
  using Implementation::StateTransition;
  using Implementation::Decision::DecisionAsset;
  using Implementation::Decision::DecisionSlot;
  dreeve::TypeRegistry& registry = registries.types;

  // A graph is checked as it loads, so that a machine is never built from a broken one.
  registry.RegisterStruct<DecisionSlot>("DecisionSlot")
      .Field("isNot", &DecisionSlot::isNot)
      .Field("decisionAsset", &DecisionSlot::decisionAsset)
      .Reader({"decisionAsset"}, [](DecisionSlot& slot, const dreeve::Json&, dreeve::ReadContext& ctx) {
        if (slot.decisionAsset) return;
        // The scope stays alive until after Fail, so the failure is reported against this field.
        auto scope = ctx.Enter("decisionAsset");
        ctx.Fail("a decision slot needs a decision asset");
      });
  registry.RegisterStruct<StateTransition>("StateTransition")
      .Field("name", &StateTransition::name)
      .Field("to", &StateTransition::to)
      .Field("decisions", &StateTransition::decisions)
      .Reader({"to"}, [](StateTransition& transition, const dreeve::Json&, dreeve::ReadContext& ctx) {
        if (transition.to) return;
        auto scope = ctx.Enter("to");
        ctx.Fail("a transition needs a target state");
      });
  // The transitions field is declared once on the base; ActionsState adds its three action lists
  // and takes this one through Base.
  registry.RegisterBase<StateAsset>("StateAsset").Field("transitions", &StateAsset::transitions);
  registry.RegisterBase<DecisionAsset>("DecisionAsset");
  registry.RegisterBase<Implementation::ActionsState::FsmAction>("FsmAction");

  using Implementation::ActionsState::ActionsState;
  registry.RegisterAsset<ActionsState>("ActionsState")
      .Base<StateAsset>()
      .Field("enterActions", &ActionsState::enterActions)
      .Field("updateActions", &ActionsState::updateActions)
      .Field("exitActions", &ActionsState::exitActions);
  using Basic::Decisions::ObjectInRangeDecision;
  // Min applies to the field named just before it, here radius: 0 is accepted and -0.5 is refused,
  // while mask has no such limit.
  registry.RegisterAsset<ObjectInRangeDecision>("ObjectInRangeDecision")
      .Base<DecisionAsset>()
      .Field("radius", &ObjectInRangeDecision::radius)
      .Min(0)
      .Field("mask", &ObjectInRangeDecision::mask);
  using Basic::Decisions::TimerDecision;
  registry.RegisterAsset<TimerDecision>("TimerDecision")
      .Base<DecisionAsset>()
      .Field("seconds", &TimerDecision::seconds)
      .Min(0);
  // This decision has no fields to author, so its name and base are enough.
  registry.RegisterAsset<Basic::Decisions::TrueDecision>("TrueDecision").Base<DecisionAsset>();
  using Basic::Actions::DebugAction;
  registry.RegisterAsset<DebugAction>("DebugAction")
      .Base<Implementation::ActionsState::FsmAction>()
      .Field("message", &DebugAction::message)
      .Field("debugSphereRadius", &DebugAction::debugSphereRadius)
      .Field("debugSphereColor", &DebugAction::debugSphereColor);

  using Components::FsmRunner;
  using Components::FsmStarter;
  registry.RegisterComponent<Components::FsmAgent>("FsmAgent");
  registry.RegisterComponent<FsmRunner>("FsmRunner").Field("myAgent", &FsmRunner::myAgent);
  // Registering StartFsm as a method lets an authored event call it by name.
  registry.RegisterComponent<FsmStarter>("FsmStarter")
      .Field("autoStart", &FsmStarter::autoStart)
      .Field("rootState", &FsmStarter::rootState)
      .Method("StartFsm", &FsmStarter::StartFsm);
  registry.RegisterComponent<Components::FsmStateDrawer>("FsmStateDrawer")
      .Field("runner", &Components::FsmStateDrawer::runner);
}

}  // namespace TolvarGames::Velmora
