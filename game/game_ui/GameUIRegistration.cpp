#include "game/game_ui/GameUIRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/game_ui/PrivacyPolicyPopup.h"
#include "game/player/PlayerRegistration.h"

namespace GameUI {

void RegisterGameUI(dreeve::Registries& registries) {
  if (!registries.Begin("GameUI")) return;
  Player::RegisterPlayer(registries);

  dreeve::TypeRegistry& registry = registries.types;
  // The overhead bar and hints are placed on characters now; their fields come with that code.
  registry.RegisterComponent<CharacterUI>("CharacterUI");
  GameplayHUDScreen::RegisterContentTypes(registry);
  PrivacyPolicyPopup::RegisterContentTypes(registry);

  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&GameplayHUDScreen::Construct);
}

}  // namespace GameUI
