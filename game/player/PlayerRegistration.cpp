/*
 * Ties the names that authored content uses to C++ components, their fields and their callable
 * methods. One guarded pass first runs the registrations of the contracts, the save system and
 * navigation, then fills the type registry, and last hands the brain's Construct to the injection
 * registry. Each string is a key on the content side, so renaming a member is free while renaming
 * its string breaks content that uses the old one.
 */
#include "game/player/PlayerRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/nav/NavRegistration.h"
#include "game/contracts/ContractsRegistration.h"
#include "game/player/CharacterAnimator.h"
#include "game/player/CharacterMovement.h"
#include "game/player/CharacterState.h"
#include "game/player/CommonHealthBehaviourComponent.h"
#include "game/player/PlayerCharacterAnimator.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/player/PlayerCharacterMovement.h"
#include "game/player/PlayerTargetSelector.h"
#include "game/player/ToolsDisplayer.h"
#include "game/save_load/SaveLoadRegistration.h"

namespace Player {

void RegisterPlayer(dreeve::Registries& registries) {
  // A false from Begin ends the call before anything is registered, the three dependencies below
  // included.
  if (!registries.Begin("Player")) return;
  Contracts::RegisterContracts(registries);
  SaveLoad::RegisterSaveLoad(registries);
  dreeve::RegisterNav(registries);

  dreeve::TypeRegistry& registry = registries.types;
  CommonHealthBehaviourComponent::RegisterContentTypes(registry);
  // Min(0) bounds the field named just before it, here restoreDelay, so inserting a field between
  // the two would move the bound.
  registry.RegisterComponent<CharacterState>("CharacterState")
      .Field("animator", &CharacterState::animator)
      .Field("movement", &CharacterState::movement)
      .Field("characterUI", &CharacterState::characterUI)
      .Field("restoreDelay", &CharacterState::restoreDelay)
      .Min(0)
      .Field("targetCollider", &CharacterState::targetCollider)
      .Field("OnDamaged", &CharacterState::OnDamaged)
      .Field("OnDied", &CharacterState::OnDied);
  // pushingPower is the one number here without a lower bound; the speed, duration and distance
  // start at 0.
  registry.RegisterComponent<CharacterMovement>("CharacterMovement")
      .Field("agent", &CharacterMovement::agent)
      .Field("movementSpeed", &CharacterMovement::movementSpeed)
      .Min(0)
      .Field("pushingDuration", &CharacterMovement::pushingDuration)
      .Min(0)
      .Field("pushingPower", &CharacterMovement::pushingPower)
      .Field("samplePositionDistance", &CharacterMovement::samplePositionDistance)
      .Min(0);
  registry.RegisterComponent<CharacterAnimator>("CharacterAnimator")
      .Field("movement", &CharacterAnimator::movement)
      .Field("animator", &CharacterAnimator::animator)
      .Field("animationDampTime", &CharacterAnimator::animationDampTime)
      .Min(0)
      .Method("StopMining", &CharacterAnimator::StopMining);
  PlayerCharacterBrain::RegisterContentTypes(registry);
  // cachedVelocity is public too but stays unregistered, since it is a running value and not an
  // authored setting.
  registry.RegisterComponent<PlayerCharacterMovement>("PlayerCharacterMovement")
      .Base<CharacterMovement>()
      .Field("TargetSelector", &PlayerCharacterMovement::TargetSelector)
      .Field("Desceleration", &PlayerCharacterMovement::Desceleration)
      .Min(0);
  registry.RegisterComponent<PlayerCharacterAnimator>("PlayerCharacterAnimator")
      .Base<CharacterAnimator>()
      .Field("targetSelector", &PlayerCharacterAnimator::targetSelector)
      .Field("brain", &PlayerCharacterAnimator::brain);
  registry.RegisterComponent<PlayerTargetSelector>("PlayerTargetSelector")
      .Base<Combat::LookAtTargetSelector>()
      .Field("playerBrain", &PlayerTargetSelector::playerBrain);
  // Content reaches ShowTool and HideTools by these names; hideTimer and isToolActive are run
  // state and stay out of the registration.
  registry.RegisterComponent<ToolsDisplayer>("ToolsDisplayer")
      .Field("tools", &ToolsDisplayer::tools)
      .Field("hideDelayInSeconds", &ToolsDisplayer::hideDelayInSeconds)
      .Min(0)
      .Method("ShowTool", &ToolsDisplayer::ShowTool)
      .Method("HideTools", &ToolsDisplayer::HideTools);

  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&PlayerCharacterBrain::Construct);
}

}  // namespace Player
