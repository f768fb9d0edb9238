#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/contracts/ICharacterUI.h"
#include "game/game_ui/CharacterHintsDisplayer.h"
#include "game/game_ui/HealthUI.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// A character's overhead UI: its health bar and its hints, told by the character's state of each
/// initialisation, death and restore. Either part may be missing (null) and is then left alone.
class CharacterUI : public dreeve::Component, public ICharacterUI {
 public:
  dreeve::Ref<HealthUI> healthUI;
  /// The UI's layout root (nothing reads it).
  dreeve::Ref<dreeve::Transform> root;
  dreeve::Ref<CharacterHintsDisplayer> hintsDisplayer;

  /// Binds the bar and the hints to `state`'s health model of this moment (an earlier model is
  /// let go). `state` is for the current call; null changes nothing.
  void Init(Player::ICharacterState* state) override;
  /// Activates or deactivates the UI's object; shown again, the bar is redrawn.
  void SetEnableCharacterUI(bool enabled) override;

  dreeve::Transform* Root() const { return root.Get(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace GameUI
