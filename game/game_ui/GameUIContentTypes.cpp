#include "game/game_ui/GameUIContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/game_ui/PrivacyPolicyPopup.h"

namespace GameUI {

void RegisterGameUIContentTypes(dreeve::TypeRegistry& registry) {
  // The overhead bar and hints are placed on characters now; their fields come with that code.
  registry.RegisterComponent<CharacterUI>("CharacterUI");
  GameplayHUDScreen::RegisterContentTypes(registry);
  PrivacyPolicyPopup::RegisterContentTypes(registry);
}

}  // namespace GameUI

DREEVE_CONTENT_TYPES(GameUI) {
  GameUI::RegisterGameUIContentTypes(registry);
}
