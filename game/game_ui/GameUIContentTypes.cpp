#include "game/game_ui/GameUIContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/game_ui/PrivacyPolicyPopup.h"

namespace GameUI {

void RegisterGameUIContentTypes(dreeve::TypeRegistry& registry) {
  PrivacyPolicyPopup::RegisterContentTypes(registry);
}

}  // namespace GameUI

DREEVE_CONTENT_TYPES(GameUI) {
  GameUI::RegisterGameUIContentTypes(registry);
}
