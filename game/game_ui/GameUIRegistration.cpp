/*
 * Adds what the game UI needs to a set of registries: first the groups it builds on, then its own
 * component types, then the injection methods. Begin guards the whole sequence, so it runs in full
 * or not at all.
 */
#include "game/game_ui/GameUIRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/fx/FxRegistration.h"
#include "game/buildings/BuildingsRegistration.h"
#include "game/game_ui/AutoStopParticle.h"
#include "game/game_ui/CameraFollow.h"
#include "game/game_ui/CharacterHintsDisplayer.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/ContentDisablerComponent.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/game_ui/HealthUI.h"
#include "game/game_ui/MeshOutline.h"
#include "game/game_ui/OutlineBlink.h"
#include "game/game_ui/PanelUIShowAnimation.h"
#include "game/game_ui/PlayOneShotParticle.h"
#include "game/game_ui/PlayerCamera.h"
#include "game/game_ui/PlayerHintsDisplayer.h"
#include "game/game_ui/PricePanelUI.h"
#include "game/game_ui/PricePanelUIPulseAnimation.h"
#include "game/game_ui/PrivacyPolicyPopup.h"
#include "game/game_ui/RotateToCameraBillboarded.h"
#include "game/player/PlayerRegistration.h"

namespace GameUI {

void RegisterGameUI(dreeve::Registries& registries) {
  // A false result ends the call before anything is added, the three groups below included.
  if (!registries.Begin("GameUI")) return;
  // The UI code leans on all three groups: the HUD on the player's input service, the hints on the
  // buildings' ease reader, and AutoStopParticle on the effects' particle system.
  Player::RegisterPlayer(registries);
  Buildings::RegisterBuildings(registries);
  dreeve::RegisterFx(registries);

  dreeve::TypeRegistry& registry = registries.types;
  // Each class describes its own fields and readers; this list only decides which classes these
  // registries receive.
  HealthUI::RegisterContentTypes(registry);
  CharacterHintsDisplayer::RegisterContentTypes(registry);
  PlayerHintsDisplayer::RegisterContentTypes(registry);
  CharacterUI::RegisterContentTypes(registry);
  PricePanelUIPulseAnimation::RegisterContentTypes(registry);
  PricePanelUI::RegisterContentTypes(registry);
  PanelUIShowAnimation::RegisterContentTypes(registry);
  ContentDisablerComponent::RegisterContentTypes(registry);
  UIState::RegisterContentTypes(registry);
  CameraFollow::RegisterContentTypes(registry);
  PlayerCamera::RegisterContentTypes(registry);
  RotateToCameraBillboarded::RegisterContentTypes(registry);
  MeshOutline::RegisterContentTypes(registry);
  OutlineBlink::RegisterContentTypes(registry);
  OutlineBlinkWithJump::RegisterContentTypes(registry);
  AutoStopParticle::RegisterContentTypes(registry);
  PlayOneShotParticle::RegisterContentTypes(registry);
  GameplayHUDScreen::RegisterContentTypes(registry);
  PrivacyPolicyPopup::RegisterContentTypes(registry);

  // Content types say how a component is filled from data, injection methods how it is given
  // services. CharacterUI, for one, has no entry here because it gets its model through Init.
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&GameplayHUDScreen::Construct);
  PlayerHintsDisplayer::RegisterInjection(injection);
  PricePanelUI::RegisterInjection(injection);
  PlayerCamera::RegisterInjection(injection);
}

}  // namespace GameUI
